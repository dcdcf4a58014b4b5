#include "assets/assets.h"

#include <gtest/gtest.h>

#include <QtCore/QStandardPaths>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

// Every test binary runs inside a widgets application on the offscreen platform, as the
// application does (the system print dialog is a widget), with the standard folders
// redirected to a test location and the bundled font installed.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvanta-tests"));
    Assets::registerFonts();
    QGuiApplication::setFont(QFont(Assets::kFontFamily));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
