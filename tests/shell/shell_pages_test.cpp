#include "shell/official_page_prompt.h"

#include "support/workshop_fixture.h"
#include "support/looks.h"
#include "support/page_look.h"
#include "support/qml_loader.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QWheelEvent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <ostream>

namespace {

QUrl shellPage(const char* name)
{
    return QUrl(QStringLiteral("qrc:/Korvanta/Shell/%1.qml").arg(QLatin1String(name)));
}

class ShellPages : public WorkshopFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // The style can be chosen only before the first QML load of the process.
        useBasicStyle();
        WorkshopFixture::SetUp();
        showInLook(workshop(), GetParam());
    }
    void answerBoth()
    {
        workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
        workshop().saveSetting(Setting::startupHintShownAtMs, 1);
    }
};

TEST_P(ShellPages, GatePagesLoadWithoutWarnings)
{
    QmlLoader loader;
    QObject* gate = loader.load(shellPage("SplashGatePage"));
    ASSERT_TRUE(gate) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    loader.settle();
    EXPECT_TRUE(loader.find(QStringLiteral("splashScreen")));

    workshop().status().setIsBootstrapped(true);
    loader.settle();
    EXPECT_TRUE(loader.find(QStringLiteral("consentPage")));

    workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
    loader.settle();
    EXPECT_TRUE(loader.find(QStringLiteral("hintPage")));
    loader.expectNoWarnings();
}

TEST_P(ShellPages, EverySectionOfTheMainShellLoadsWithoutWarnings)
{
    answerBoth();
    QmlLoader loader;
    QObject* shell = loader.load(shellPage("MainShell"));
    ASSERT_TRUE(shell) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    for (int section = 0; section < 6; ++section) {
        workshop().status().setShellIndex(section);
        loader.settle();
        QQuickItem* title = loader.find(QStringLiteral("headerTitle"));
        ASSERT_TRUE(title);
        EXPECT_FALSE(title->property("text").toString().isEmpty());
    }
    loader.expectNoWarnings();
}

TEST_P(ShellPages, RootViewMirrorsForEveryLanguageButEnglish)
{
    QmlLoader loader;
    QObject* app = loader.load(shellPage("KorvantaApp"));
    ASSERT_TRUE(app) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    loader.settle();
    QQuickItem* frame = loader.find(QStringLiteral("rootFrame"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->property("isMirrored").toBool(), QLatin1String(GetParam().language) != QLatin1String("en"));
    loader.expectNoWarnings();
}

// The install-id copy confirms with its own light card for 2 s; every other message keeps
// the shared look and the controller's time.
class ShellFeedback : public WorkshopFixture
{
protected:
    QObject* showShell(QmlLoader& loader)
    {
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        workshop().status().setInstallId(QStringLiteral("KVD_7F3A9C21E4B0"));
        workshop().status().setIsBootstrapped(true);
        workshop().saveSetting(Setting::privacyPolicyAcceptedAtMs, 1);
        workshop().saveSetting(Setting::startupHintShownAtMs, 1);
        workshop().saveSetting(Setting::officialPagePromptShownAtMs, 1);
        QObject* app = loader.load(shellPage("KorvantaApp"));
        if (app)
            loader.settle();
        return app;
    }
};

TEST_F(ShellFeedback, InstallIdCopyShowsItsOwnTwoSecondConfirmation)
{
    QmlLoader loader;
    QObject* app = showShell(loader);
    ASSERT_TRUE(app) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* chip = loader.find(QStringLiteral("installIdChip"));
    // The message line sits in a popup of its own, in the window only while a message shows.
    QQuickItem* snack = app->findChild<QQuickItem*>(QStringLiteral("snackBar"));
    ASSERT_TRUE(chip);
    ASSERT_TRUE(snack);

    workshop().feedback()->showInfo(QStringLiteral("Plain message"));
    loader.settle();
    EXPECT_TRUE(snack->isVisible());
    EXPECT_FALSE(snack->property("confirmation").toBool());
    EXPECT_EQ(snack->property("shownDuration").toInt(), workshop().feedback()->snackDurationMs());

    // The gate's page transition may still be moving the shell: press the chip itself.
    ASSERT_TRUE(QMetaObject::invokeMethod(chip, "clicked"));
    loader.settle();
    EXPECT_TRUE(snack->isVisible());
    EXPECT_TRUE(snack->property("confirmation").toBool());
    EXPECT_EQ(snack->property("shownDuration").toInt(), 2000);
    EXPECT_EQ(snack->property("message").toString(), QStringLiteral("Install ID copied"));
    loader.expectNoWarnings();
}

// A message with an action ("Link WhatsApp" on an unsent status update) shows its button at
// its end; pressing it runs the action once and takes the message away. A plain message after
// it has no button.
TEST_F(ShellFeedback, AMessageWithAnActionShowsItsButtonAndRunsIt)
{
    QmlLoader loader;
    QObject* app = showShell(loader);
    ASSERT_TRUE(app) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* snack = app->findChild<QQuickItem*>(QStringLiteral("snackBar"));
    QQuickItem* action = app->findChild<QQuickItem*>(QStringLiteral("snackActionButton"));
    ASSERT_TRUE(snack);
    ASSERT_TRUE(action);

    int ran = 0;
    workshop().showSnack(QStringLiteral("WhatsApp"), QStringLiteral("Link WhatsApp first"), true,
                         QStringLiteral("Link WhatsApp"), [&ran] { ++ran; });
    loader.settle();
    ASSERT_TRUE(snack->isVisible());
    ASSERT_TRUE(action->isVisible());
    EXPECT_EQ(action->property("text").toString(), QStringLiteral("Link WhatsApp"));
    const QPointF centre = action->mapToScene(QPointF(action->width() / 2, action->height() / 2));
    QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    loader.settle();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(snack->isVisible());

    workshop().feedback()->showInfo(QStringLiteral("Plain message"));
    loader.settle();
    EXPECT_TRUE(snack->isVisible());
    EXPECT_FALSE(action->isVisible());
    loader.expectNoWarnings();
}

// A message said while a dialog is open is drawn above it, and its action is pressed there:
// the message sits in the window's overlay above every sheet.
TEST_F(ShellFeedback, AMessageShowsAboveAnOpenDialogAndItsActionCanBePressed)
{
    QmlLoader loader;
    QObject* app = showShell(loader);
    ASSERT_TRUE(app) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    QObject* dialog = app->findChild<QObject*>(QStringLiteral("keyboardShortcutsDialog"));
    ASSERT_TRUE(dialog);
    QMetaObject::invokeMethod(dialog, "open");
    loader.settle();
    ASSERT_TRUE(dialog->property("visible").toBool());

    int ran = 0;
    workshop().showSnack(QStringLiteral("WhatsApp"), QStringLiteral("Link WhatsApp first"), true,
                         QStringLiteral("Link WhatsApp"), [&ran] { ++ran; });
    loader.settle();
    QQuickItem* snack = loader.find(QStringLiteral("snackBar"));
    QQuickItem* action = loader.find(QStringLiteral("snackActionButton"));
    ASSERT_TRUE(snack && snack->isVisible());
    ASSERT_TRUE(action && action->isVisible());
    QQuickItem* dialogItem = qvariant_cast<QQuickItem*>(dialog->property("contentItem"));
    ASSERT_TRUE(dialogItem);
    // Drawn over the dialog: the message's popup and the dialog share the window's overlay, the
    // message's on top.
    const auto inOverlay = [](QQuickItem* item) {
        while (item && item->parentItem() && !item->parentItem()->inherits("QQuickOverlay"))
            item = item->parentItem();
        return item;
    };
    QQuickItem* snackInOverlay = inOverlay(snack);
    QQuickItem* dialogInOverlay = inOverlay(dialogItem);
    ASSERT_TRUE(snackInOverlay && dialogInOverlay);
    ASSERT_EQ(snackInOverlay->parentItem(), dialogInOverlay->parentItem());
    EXPECT_GT(snackInOverlay->z(), dialogInOverlay->z());
    const QPointF centre = action->mapToScene(QPointF(action->width() / 2, action->height() / 2));
    QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    loader.settle();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(snack->isVisible());
    loader.expectNoWarnings();
}

// The time picker's wheels turn with the mouse wheel, a step a notch, and a click on a cell
// takes its value; the arrows still turn them.
TEST_P(ShellPages, TimePickerTurnsWithTheMouseWheelAndTakesAClickedCell)
{
    QmlLoader loader;
    QObject* root = loader.loadText(R"(
import QtQuick
import Korvanta.AppUi
Item {
    TimePickerDialog { objectName: "picker"; language: Tr.isRightToLeft ? "ar" : "en"; rightToLeft: Tr.isRightToLeft }
}
)", {}, 800, 600);
    ASSERT_TRUE(root) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    SteppedAnimations animations(loader);
    QObject* picker = root->findChild<QObject*>(QStringLiteral("picker"));
    ASSERT_TRUE(picker);
    QMetaObject::invokeMethod(picker, "openOn", Q_ARG(QVariant, 9), Q_ARG(QVariant, 30));
    animations.step(600);
    QQuickItem* hours = loader.find(QStringLiteral("timePickerHours"));
    ASSERT_TRUE(hours && hours->isVisible());
    ASSERT_EQ(hours->property("currentIndex").toInt(), 9);

    const QPointF centre = hours->mapToScene(QPointF(hours->width() / 2, hours->height() / 2));
    const auto turn = [&](int delta) {
        QWheelEvent event(centre, loader.window()->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(loader.window(), &event);
        loader.settle();
    };
    turn(-120);
    EXPECT_EQ(hours->property("currentIndex").toInt(), 10);
    turn(-240);
    EXPECT_EQ(hours->property("currentIndex").toInt(), 12);
    turn(120);
    EXPECT_EQ(hours->property("currentIndex").toInt(), 11);
    turn(60);  // half a notch: nothing yet
    EXPECT_EQ(hours->property("currentIndex").toInt(), 11);
    turn(60);
    EXPECT_EQ(hours->property("currentIndex").toInt(), 10);

    // The cell under the current one, clicked, once the wheel has rolled to its value.
    animations.step(600);
    QQuickItem* cell = nullptr;
    for (QQuickItem* candidate : loader.findAll(QStringLiteral("timeCell11"))) {
        for (QQuickItem* up = candidate; up; up = up->parentItem()) {
            if (up == hours)
                cell = candidate;
        }
    }
    ASSERT_TRUE(cell && cell->isVisible());
    const QPointF at = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2));
    QTest::mouseClick(loader.window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    loader.settle(8);
    EXPECT_EQ(hours->property("currentIndex").toInt(), 11);

    hours->forceActiveFocus();
    QTest::keyClick(loader.window(), Qt::Key_Down);
    loader.settle();
    EXPECT_EQ(hours->property("currentIndex").toInt(), 12);
    loader.expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, ShellPages, ::testing::ValuesIn(kLooks), LookName());

} // namespace
