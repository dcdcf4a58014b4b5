// The WhatsApp pane and center page offscreen over the stand-in's WhatsApp service, in every
// language and theme: linking by keyboard, the next poll after the phone finished, the
// sections, the steps dialog and the template editor; any QML warning fails.
#include "app/qml_plugins.h"

#include "support/looks.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "whatsapp/whatsapp_center_state.h"
#include "whatsapp/whatsapp_fixture.h"

#include <gtest/gtest.h>

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace {

class WhatsappPages : public WhatsappFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        WhatsappFixture::SetUp();
        if (HasFatalFailure())
            return;
        showInLook(workshop(), GetParam());
        workshop().saveSetting(Setting::workshopPhone, QStringLiteral("0770 123 4567"));
    }
    void TearDown() override
    {
        loader.reset();
        WhatsappFixture::TearDown();
    }
    QQuickItem* open(const char* page)
    {
        loader = std::make_unique<QmlLoader>();
        loader->engine().addImportPath(QStringLiteral("qrc:/"));
        QObject* root = loader->load(QUrl(QStringLiteral("qrc:/Korvanta/Whatsapp/") + QString::fromLatin1(page)), {}, 1366, 1100);
        awaitIdle();
        loader->settle();
        return qobject_cast<QQuickItem*>(root);
    }
    void awaitIdle()
    {
        QSignalSpy busy(&ops(), &WhatsappOperations::isWhatsappBusyChanged);
        while (ops().isWhatsappBusy())
            ASSERT_TRUE(busy.wait(10'000));
        loader->settle();
    }
    QQuickItem* find(const char* name) const { return loader->find(QString::fromLatin1(name)); }
    bool shown(const char* name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    QString text(const char* name) const { return find(name)->property("text").toString(); }
    void press(int key) { QTest::keyClick(loader->window(), Qt::Key(key)); }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(loader->window(), *c);
        loader->settle();
    }
    void click(const char* name)
    {
        QQuickItem* item = find(name);
        ASSERT_TRUE(item) << name;
        QMetaObject::invokeMethod(item, "clicked");
        loader->settle();
    }
    QString tr(const char* ar, const char* en)
    {
        return workshop().tr(QString::fromUtf8(ar), QString::fromUtf8(en));
    }

    std::unique_ptr<QmlLoader> loader;
};

TEST_P(WhatsappPages, ThePaneLinksByKeyboardAndTurnsReadyOnTheNextPoll)
{
    ASSERT_TRUE(open("DesktopWhatsAppPane.qml"));
    EXPECT_EQ(sentActions("status").size(), 1u);
    ASSERT_TRUE(shown("phoneField"));
    EXPECT_EQ(text("phoneField"), QStringLiteral("0770 123 4567"));
    EXPECT_TRUE(text("countryTagText").contains(QStringLiteral("+964")));
    EXPECT_TRUE(shown("paneCreateCodeButton"));
    EXPECT_FALSE(shown("createCodeButton"));
    EXPECT_FALSE(shown("nextActionButton"));
    EXPECT_FALSE(shown("pairingCodeBox"));

    // Enter in the number field asks for the code.
    find("phoneField")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    awaitIdle();
    ASSERT_EQ(sentActions("pairing_code").size(), 1u);
    EXPECT_EQ(sentActions("pairing_code")[0]["phoneNumber"], "9647701234567");
    ASSERT_TRUE(shown("pairingCodeBox"));
    EXPECT_EQ(text("pairingCodeText"), ops().whatsappPairingCode());

    link();
    timers.advance(WhatsappCenterState::kPollIntervalMs);
    awaitIdle();
    EXPECT_EQ(text("connectionTitle"), tr("واتساب جاهز للإرسال", "WhatsApp is ready to send"));
    EXPECT_FALSE(shown("phoneField"));
    EXPECT_TRUE(shown("checkConnectionButton"));
    EXPECT_TRUE(shown("nextActionButton"));
    EXPECT_FALSE(shown("pairingCodeBox"));

    // The header's steps button opens the steps; Esc closes them.
    click("headerStepsButton");
    EXPECT_TRUE(shown("linkingStepsContent"));
    press(Qt::Key_Escape);
    loader->settle();
    EXPECT_FALSE(shown("linkingStepsContent"));

    // The next step opens the automation; its switch turns the notices on.
    click("nextActionButton");
    ASSERT_TRUE(shown("automationSection"));
    EXPECT_TRUE(shown("followUpPanel"));
    loader->expectNoWarnings();
}

// The field comes filled with the workshop's number: a click into it and typing replace that
// number rather than add to it; a number that is no phone of the country is refused and asks
// nothing of the service.
TEST_P(WhatsappPages, TypingReplacesTheFilledInNumberAndANumberOfNoPhoneIsRefused)
{
    ASSERT_TRUE(open("DesktopWhatsAppPane.qml"));
    QQuickItem* field = find("phoneField");
    ASSERT_TRUE(field && field->isVisible());
    EXPECT_EQ(text("phoneField"), QStringLiteral("0770 123 4567"));
    const QPointF centre = field->mapToScene(QPointF(field->width() * 0.75, field->height() / 2));
    QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    loader->settle();
    ASSERT_TRUE(field->hasActiveFocus());
    type("0750 111 2222");
    EXPECT_EQ(text("phoneField"), QStringLiteral("0750 111 2222"));
    press(Qt::Key_Return);
    awaitIdle();
    ASSERT_EQ(sentActions("pairing_code").size(), 1u);
    EXPECT_EQ(sentActions("pairing_code")[0]["phoneNumber"], "9647501112222");

    // Typed after the first request, the digits add to what the person typed.
    type("0123456789");
    EXPECT_EQ(text("phoneField"), QStringLiteral("0750 111 22220123456789"));
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    press(Qt::Key_Return);
    awaitIdle();
    EXPECT_EQ(sentActions("pairing_code").size(), 1u);
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_TRUE(snacks.constFirst().at(1).toString().contains(QStringLiteral("+964")));
    loader->expectNoWarnings();
}

TEST_P(WhatsappPages, ThePageShowsAFailureAndOpensTheEditorFromItsTemplates)
{
    workshop().plain().trackingApiUrl = standin->origin() + QStringLiteral("/no-such-service/");
    ASSERT_TRUE(open("WhatsappCenterPage.qml"));
    EXPECT_EQ(text("summaryTitle"), tr("اربط واتساب للبدء", "Link WhatsApp to begin"));
    EXPECT_TRUE(shown("createCodeButton"));
    EXPECT_TRUE(shown("stepsButton"));
    // The opening check failed: its error shows in the box under the form.
    EXPECT_TRUE(shown("errorBox"));
    EXPECT_FALSE(shown("paneErrorText"));

    click("stepsButton");
    EXPECT_TRUE(shown("linkingStepsContent"));
    press(Qt::Key_Escape);
    loader->settle();

    click("sectionButton2");
    ASSERT_TRUE(shown("templatesPanel"));
    EXPECT_TRUE(shown("templateTile"));
    click("editTemplateButton");
    ASSERT_TRUE(shown("templateEditorContent"));
    EXPECT_EQ(text("editorTitle"), tr("استلام جهاز جديد", "New device received"));
    EXPECT_FALSE(text("templateTextField").isEmpty());
    EXPECT_FALSE(shown("placeholderProblemText"));

    // A placeholder no sender fills is said under the field as it is typed, and the save
    // keeps the editor open and stores nothing.
    QQuickItem* field = find("templateTextField");
    field->forceActiveFocus(Qt::TabFocusReason);
    QMetaObject::invokeMethod(field, "selectAll");
    type("{pickupCode}");
    EXPECT_EQ(text("templateTextField"), QStringLiteral("{pickupCode}"));
    ASSERT_TRUE(shown("placeholderProblemText"));
    EXPECT_TRUE(text("placeholderProblemText").contains(QStringLiteral("{pickupCode}")));
    EXPECT_TRUE(text("placeholderProblemText").contains(QStringLiteral("{ticketId}")));
    click("saveTemplateButton");
    EXPECT_TRUE(shown("templateEditorContent"));
    EXPECT_TRUE(workshop().settings().whatsapp().whatsappMessageTemplates().isEmpty());
    press(Qt::Key_Escape);
    loader->settle();
    EXPECT_FALSE(shown("templateEditorContent"));
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, WhatsappPages, ::testing::ValuesIn(kLooks), LookName());

} // namespace
