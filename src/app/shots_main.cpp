// Renders registered pages offscreen to PNG files, for people to look at what the pages show.
//   korvanta_shots [--out DIR] [--width W --height H] [PAGE...]
#include "assets/assets.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtWidgets/QApplication>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Korvanta_AppPlugin)

namespace {

struct ShotPage
{
    const char* name;
    const char* url;
    bool themed;  // rendered in light and dark
};

// Every page that can be looked at. Pages read the language and theme from the shot
// environment they are given.
const ShotPage kPages[] = {
    {"Main", "qrc:/Korvanta/App/qml/Main.qml", false},
};

bool render(QQmlEngine& engine, const ShotPage& page, const QString& lang, const QString& theme,
            const QSize& size, const QString& outDir)
{
    engine.clearComponentCache();
    engine.rootContext();
    QQmlComponent component(&engine, QUrl(QString::fromLatin1(page.url)));
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        fprintf(stderr, "shots: %s: %s\n", page.name, qPrintable(component.errorString()));
        return false;
    }
    QQuickWindow* window = qobject_cast<QQuickWindow*>(object.get());
    std::unique_ptr<QQuickWindow> host;
    if (!window) {
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item)
            return false;
        host = std::make_unique<QQuickWindow>();
        item->setParentItem(host->contentItem());
        item->setSize(size);
        window = host.get();
    }
    window->resize(size);
    window->show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const QImage image = window->grabWindow();
    const QString file = QDir(outDir).filePath(
        QStringLiteral("%1-%2-%3-%4.png").arg(QLatin1String(page.name), lang, theme).arg(size.width()));
    if (image.isNull() || !image.save(file)) {
        fprintf(stderr, "shots: could not write %s\n", qPrintable(file));
        return false;
    }
    printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvanta-shots"));
    Assets::registerFonts();
    QGuiApplication::setFont(QFont(Assets::kFontFamily));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("dir"),
                      QStringLiteral("build/shots")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("Window width."), QStringLiteral("px"),
                      QStringLiteral("1366")});
    parser.addOption({QStringLiteral("height"), QStringLiteral("Window height."), QStringLiteral("px"),
                      QStringLiteral("820")});
    parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("Pages to render (all when none)."));
    parser.process(app);

    const QString outDir = parser.value(QStringLiteral("out"));
    QDir().mkpath(outDir);
    const QSize size(parser.value(QStringLiteral("width")).toInt(), parser.value(QStringLiteral("height")).toInt());
    const QStringList wanted = parser.positionalArguments();

    QQmlEngine engine;
    int failures = 0;
    int rendered = 0;
    for (const ShotPage& page : kPages) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(page.name)))
            continue;
        const QStringList themes = page.themed ? QStringList{QStringLiteral("light"), QStringLiteral("dark")}
                                               : QStringList{QStringLiteral("light")};
        for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("ckb")}) {
            for (const QString& theme : themes) {
                if (render(engine, page, lang, theme, size, outDir))
                    ++rendered;
                else
                    ++failures;
            }
        }
    }
    if (rendered == 0 && failures == 0) {
        fprintf(stderr, "shots: no page named %s\n", qPrintable(wanted.join(QLatin1Char(' '))));
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
