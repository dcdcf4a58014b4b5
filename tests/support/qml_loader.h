#pragma once

#include <QtCore/QList>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

#include <memory>

class QAnimationDriver;
class QQmlEngine;
class QObject;
class QQuickItem;
class QQuickWindow;

// Loads QML offscreen for a test and records every warning Qt or QML prints meanwhile. Any
// warning fails the test when the loader goes away (or at expectNoWarnings()), unless the test
// said beforehand that it expects it: a binding error never passes unseen.
class QmlLoader
{
public:
    QmlLoader();
    ~QmlLoader();

    QQmlEngine& engine();

    // Creates the component at `url` with the given initial properties; null on failure
    // (the errors are among the warnings then). Items are put in an offscreen window of the
    // given size so that layout and rendering run as they would on screen.
    QObject* load(const QUrl& url, const QVariantMap& properties = {}, int width = 1366,
                  int height = 820);
    // The same for a QML text, for small fixtures.
    QObject* loadText(const QByteArray& qml, const QVariantMap& properties = {}, int width = 1366,
                      int height = 820);

    QQuickWindow* window() const;

    // The first item named `objectName` in the window, popups and the root included, in the
    // order the items are drawn; null when there is none.
    QQuickItem* find(const QString& objectName) const;
    QList<QQuickItem*> findAll(const QString& objectName) const;
    // Runs the event loop and renders a few frames so that layouts, loaders, bindings and
    // painted items all run, and items that loaders switched off are deleted.
    void settle(int frames = 4);
    // A user's input to the window, each followed by settle(): a key, the characters of
    // `text` one key each, a left click at the item's centre.
    void pressKey(int key);
    void typeKeys(const QString& text);
    void clickCentre(const QQuickItem& item);

    const QStringList& warnings() const;
    // Warnings matching `pattern` are part of what the test shows and do not fail it.
    void allowWarnings(const QRegularExpression& pattern);
    // Adds a test failure listing every warning not yet reported and not allowed.
    void expectNoWarnings();
    // Renders the window into a PNG file.
    bool grabTo(const QString& file);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Qt Quick's animations (transitions, behaviours, a sheet sliding in) on a clock of the test's
// own while this lives: they move only when the test steps it, by the time it says, so a test
// waits for an animation by stepping it, never by sleeping on the wall clock. Made after the
// loader has shown its window (Qt Quick installs its own clock then).
class SteppedAnimations
{
public:
    explicit SteppedAnimations(QmlLoader& loader);
    ~SteppedAnimations();
    SteppedAnimations(const SteppedAnimations&) = delete;
    SteppedAnimations& operator=(const SteppedAnimations&) = delete;

    // Moves every running animation on by `ms`, a frame of 16 ms at a time, each rendered.
    void step(int ms);

private:
    QmlLoader& m_loader;
    std::unique_ptr<QAnimationDriver> m_driver;
};
