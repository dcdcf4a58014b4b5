#include "assets/assets.h"
#include "data/app_database.h"

#include <QtGui/QFont>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuickControls2/QQuickStyle>
#include <QtWidgets/QApplication>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Korvanta_AppPlugin)

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVANTA_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Korvanta"));

    if (!Assets::registerFonts())
        qWarning() << "Some bundled fonts could not be loaded";
    QFont font(Assets::kFontFamily);
    font.setPointSizeF(10.5);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Korvanta/App/qml/Main.qml")));
    return app.exec();
}
