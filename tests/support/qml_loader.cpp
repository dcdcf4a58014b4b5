/*
 * Loads QML into an engine and a shown window, collects warnings printed meanwhile and drives the
 * result with input, rendering and stepped animation time. The constructor installs a process-wide
 * message handler and the destructor puts the previous one back, so only one loader may live at a
 * time. Both load functions end in createInWindow(); lookup, input and grabbing then work on what
 * window() returns. settle() lets events, deletions and rendering catch up, also after each tick
 * of SteppedAnimations.
 */
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtCore/QAbstractAnimation>
#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>

namespace {

QStringList* g_sink = nullptr;
QtMessageHandler g_previous = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Debug and info messages stay out of the list, but they too are passed on to the earlier
    // handler if there was one.
    if (g_sink && type != QtDebugMsg && type != QtInfoMsg)
        g_sink->append(message);
    if (g_previous)
        g_previous(type, context, message);
}

// The animation clock of SteppedAnimations: its time is what the test stepped, and it
// advances only when stepped (the default driver ticks on a wall-clock timer).
class SteppedDriver final : public QAnimationDriver
{
public:
    qint64 elapsed() const override { return m_elapsed; }
    void step(qint64 ms)
    {
        // The time is raised first because advance() makes the running animations read elapsed().
        m_elapsed += ms;
        advance();
    }

private:
    qint64 m_elapsed = 0;
};

} // namespace

struct QmlLoader::Impl
{
    QStringList warnings;
    qsizetype reported = 0;
    QList<QRegularExpression> allowed;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;
};

QmlLoader::QmlLoader() : d(std::make_unique<Impl>())
{
    g_sink = &d->warnings;
    g_previous = qInstallMessageHandler(recordMessage);
    d->engine = std::make_unique<QQmlEngine>();
    // Qt 6.4 does not look for the application's own QML modules in the resources by itself.
    d->engine->addImportPath(QStringLiteral("qrc:/"));
    // Errors reach the list here as well as through the handler, since an engine also prints its
    // warnings by default; one binding error can therefore be listed twice.
    QObject::connect(d->engine.get(), &QQmlEngine::warnings, d->engine.get(),
                     [this](const QList<QQmlError>& errors) {
                         for (const QQmlError& e : errors)
                             d->warnings.append(e.toString());
                     });
}

QmlLoader::~QmlLoader()
{
    // The check covers what was recorded up to here. The root goes before its window and the
    // engine that made it, and the handler stays until they are gone, while the list it writes to
    // still exists.
    expectNoWarnings();
    d->root.reset();
    d->window.reset();
    d->engine.reset();
    qInstallMessageHandler(g_previous);
    g_sink = nullptr;
}

QQmlEngine& QmlLoader::engine()
{
    return *d->engine;
}

static QObject* createInWindow(QQmlComponent& component, const QVariantMap& properties,
                               QmlLoader::Impl& d, int width, int height)
{
    if (component.isError()) {
        for (const QQmlError& e : component.errors())
            d.warnings.append(e.toString());
        return nullptr;
    }
    QObject* object = component.createWithInitialProperties(properties);
    if (!object) {
        for (const QQmlError& e : component.errors())
            d.warnings.append(e.toString());
        return nullptr;
    }
    d.root.reset(object);
    if (auto* window = qobject_cast<QQuickWindow*>(object)) {
        window->resize(width, height);
        window->show();
        return object;
    }
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        d.window = std::make_unique<QQuickWindow>();
        d.window->resize(width, height);
        item->setParentItem(d.window->contentItem());
        item->setSize(QSizeF(width, height));
        d.window->show();
        // An unexposed window is recorded as a warning and the root is still returned, so the test
        // goes on and fails at expectNoWarnings() unless that text is allowed.
        if (!QTest::qWaitForWindowExposed(d.window.get()))
            d.warnings.append(QStringLiteral("the test window was never exposed"));
    }
    QCoreApplication::processEvents();
    return object;
}

QObject* QmlLoader::load(const QUrl& url, const QVariantMap& properties, int width, int height)
{
    QQmlComponent component(d->engine.get(), url);
    return createInWindow(component, properties, *d, width, height);
}

QObject* QmlLoader::loadText(const QByteArray& qml, const QVariantMap& properties, int width,
                             int height)
{
    QQmlComponent component(d->engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Fixture.qml")));
    return createInWindow(component, properties, *d, width, height);
}

QQuickWindow* QmlLoader::window() const
{
    if (d->window)
        return d->window.get();
    // The root may itself be the window; null before a successful load and for a root that is
    // neither window nor item.
    return qobject_cast<QQuickWindow*>(d->root.get());
}

const QStringList& QmlLoader::warnings() const
{
    return d->warnings;
}

void QmlLoader::allowWarnings(const QRegularExpression& pattern)
{
    d->allowed.append(pattern);
}

void QmlLoader::expectNoWarnings()
{
    QStringList unexpected;
    // Starts where the last check ended, so a warning is reported once at most: with 3 recorded,
    // the first call looks at 0 to 2 and the next starts at 3. A pattern must be allowed before
    // the check that meets its warning.
    for (qsizetype i = d->reported; i < d->warnings.size(); ++i) {
        const QString& warning = d->warnings.at(i);
        const bool allowed = std::any_of(d->allowed.begin(), d->allowed.end(),
                                         [&](const QRegularExpression& p) { return p.match(warning).hasMatch(); });
        if (!allowed)
            unexpected.append(warning);
    }
    d->reported = d->warnings.size();
    EXPECT_TRUE(unexpected.isEmpty()) << "QML warnings:\n" << unexpected.join(QLatin1Char('\n')).toStdString();
}

QList<QQuickItem*> QmlLoader::findAll(const QString& objectName) const
{
    QList<QQuickItem*> found;
    QQuickWindow* w = window();
    if (!w)
        return found;
    // The visual tree, not QObject children: delegates and popups are parented elsewhere.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName() == objectName)
            found.append(item);
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(w->contentItem());
    return found;
}

QQuickItem* QmlLoader::find(const QString& objectName) const
{
    const QList<QQuickItem*> found = findAll(objectName);
    return found.isEmpty() ? nullptr : found.first();
}

void QmlLoader::settle(int frames)
{
    for (int i = 0; i < frames; ++i) {
        QCoreApplication::processEvents();
        // processEvents() can leave deferred deletions pending when no event loop runs around it,
        // so they are sent explicitly; grabWindow() then forces layout and a render.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (QQuickWindow* w = window())
            w->grabWindow();
    }
}

void QmlLoader::pressKey(int key)
{
    QTest::keyClick(window(), Qt::Key(key));
    settle();
}

void QmlLoader::typeKeys(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
    settle();
}

void QmlLoader::clickCentre(const QQuickItem& item)
{
    // mouseClick() takes window coordinates: an untransformed 100 by 40 item at scene position
    // (10, 20) is clicked at (60, 40).
    const QPointF centre = item.mapToScene(QPointF(item.width() / 2, item.height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    settle();
}

bool QmlLoader::grabTo(const QString& file)
{
    QQuickWindow* w = window();
    if (!w)
        return false;
    const QImage image = w->grabWindow();
    return !image.isNull() && image.save(file);
}

SteppedAnimations::SteppedAnimations(QmlLoader& loader) : m_loader(loader), m_driver(std::make_unique<SteppedDriver>())
{
    m_driver->install();
}

SteppedAnimations::~SteppedAnimations()
{
    m_driver->uninstall();
}

void SteppedAnimations::step(int ms)
{
    constexpr int kFrameMs = 16;
    // The last tick is cut to what is left, so the clock moves by exactly `ms`: 40 goes as 16, 16
    // and 8. Zero moves nothing and only settles once.
    for (int done = 0; done < ms; done += kFrameMs) {
        static_cast<SteppedDriver*>(m_driver.get())->step(std::min(kFrameMs, ms - done));
        m_loader.settle(1);
    }
    m_loader.settle(1);
}
