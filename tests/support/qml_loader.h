#pragma once

#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

#include <memory>

class QQmlEngine;
class QObject;
class QQuickWindow;

// Loads QML offscreen for a test and records every warning Qt or QML prints meanwhile.
// A test calls expectNoWarnings() (or checks warnings()) so that a binding error fails it.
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
    const QStringList& warnings() const;
    // Adds a test failure listing every warning seen so far.
    void expectNoWarnings() const;
    // Renders the window into a PNG file.
    bool grabTo(const QString& file);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
