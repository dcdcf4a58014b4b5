#include "tickets/device_form_state.h"
#include "tickets/ticket_fixture.h"

#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <ostream>

namespace {

struct Look
{
    const char* language;
    const char* theme;
};
void PrintTo(const Look& l, std::ostream* os)
{
    *os << l.language << "-" << l.theme;
}

const QUrl kPage(QStringLiteral("qrc:/Korvanta/Tickets/DeviceFormPage.qml"));

void settle(QmlLoader& loader)
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        if (QQuickWindow* w = loader.window())
            w->grabWindow();
    }
}

// The style can be chosen only before the first QML load of the process.
void useBasicStyle()
{
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    (void)styled;
}

template <typename T = QQuickItem>
T* find(QObject* root, const char* name)
{
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

} // namespace

class DeviceFormPageView : public TicketFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        TicketFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
        workshop().saveSetting(Setting::themePreference, QString::fromLatin1(GetParam().theme));
    }
};

TEST_P(DeviceFormPageView, EverySectionAndModeLoadsWithoutWarnings)
{
    addItem(QStringLiteral("Screen"), 0, 40, QStringLiteral("SC-1"));
    addItem(QStringLiteral("Battery"), 3, 0);
    QmlLoader loader;
    QObject* page = loader.load(kPage);
    ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    settle(loader);
    auto* form = find<DeviceFormState>(page, "deviceForm");
    ASSERT_TRUE(form);
    for (const char* section : {"customerSection", "deviceSection", "attachmentsSection", "financialSection", "saveFooter"})
        EXPECT_TRUE(find(page, section)) << section;

    form->setCustomerName(QStringLiteral("Sara"));
    form->setEstimatedCost(QStringLiteral("200"));
    form->setPartCost(QStringLiteral("150"));
    form->setAttachmentsEnabled(true);
    form->setAttachmentsInput(QStringLiteral("charger case "));
    settle(loader);
    EXPECT_TRUE(find(page, "profitPreview")->isVisible());

    form->setUsesInventoryPart(true);
    form->applyInventoryPartSelections(QVariantList{1.0, 2.0});
    settle(loader);
    EXPECT_TRUE(find(page, "pickPartsButton")->isVisible());

    // A refused save shows the field messages under their inputs.
    form->submit(false);
    settle(loader);
    EXPECT_FALSE(form->fieldErrors().isEmpty());
    loader.expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, DeviceFormPageView,
                         ::testing::Values(Look{"ar", "light"}, Look{"ar", "dark"}, Look{"en", "light"},
                                           Look{"en", "dark"}, Look{"ckb", "light"}, Look{"ckb", "dark"}),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" + info.param.theme;
                         });

class DeviceFormPageKeys : public TicketFixture
{
};

TEST_F(DeviceFormPageKeys, OpensOnTheNameAndEnterMovesToThePhone)
{
    useBasicStyle();
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    QmlLoader loader;
    QObject* page = loader.load(kPage);
    ASSERT_TRUE(page) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    loader.window()->requestActivate();
    settle(loader);
    QQuickItem* name = find(page, "customerNameInput");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->hasActiveFocus());
    QTest::keyClick(loader.window(), Qt::Key_Return);
    settle(loader);
    EXPECT_TRUE(find(page, "customerPhoneInput")->hasActiveFocus());
    loader.expectNoWarnings();
}
