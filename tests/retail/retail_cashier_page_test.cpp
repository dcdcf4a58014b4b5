#include "retail_fixture.h"

#include "app/retail_actions.h"
#include "retail/engine/scan_feedback.h"
#include "support/looks.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

namespace {

QByteArray host()
{
    return QByteArray(R"(
import QtQuick
import QtQuick.Controls
import Korvanta.AppUi
Item {
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true
    AppStackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        pushEnter: null
        pushExit: null
        popEnter: null
        popExit: null
        initialItem: "qrc:/Korvanta/Retail/RetailCashierQuickPage.qml"
        Component.onCompleted: Navigator.stack = stack
    }
}
)");
}

class CashierPage : public RetailFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        if (QQuickStyle::name() != QStringLiteral("Basic"))
            QQuickStyle::setStyle(QStringLiteral("Basic"));
        RetailFixture::SetUp();
        feedback.setSource(QUrl());
        feedback.setFallback([this] { ++beeps; });
        registerRetailActions(ops(), feedback, nullptr);
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
        workshop().saveSetting(Setting::themePreference, QString::fromLatin1(GetParam().theme));
        addProduct(QStringLiteral("Cable"), QStringLiteral("111"), 3, 10.0, 4.0);
        addProduct(QStringLiteral("Charger"), QStringLiteral("222"), 5, 20.0, 12.0);
        workshop().loadData();
        snacks->clear();
        root = loader->loadText(host(), {}, 1300, 900);
        loader->settle();
    }
    void TearDown() override
    {
        loader.reset();
        RetailFixture::TearDown();
    }
    QQuickItem* find(const char* name) { return loader->find(QLatin1String(name)); }
    void key(int k)
    {
        QTest::keyClick(loader->window(), Qt::Key(k));
        loader->settle();
    }
    void typeText(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(loader->window(), c.toLatin1());
        loader->settle();
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        loader->settle();
    }
    QObject* cashier() { return find("retailCashierPage")->findChild<QObject*>(QStringLiteral("cashierState")); }
    int cartItems() { return cashier()->property("cartItemsCount").toInt(); }

    ScanFeedback feedback;
    int beeps = 0;
    std::unique_ptr<QmlLoader> loader = std::make_unique<QmlLoader>();
    QObject* root = nullptr;
};

TEST_P(CashierPage, ScanWithReturnAddsALineAndKeepsTheFocus)
{
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* barcode = find("barcodeFieldInput");
    ASSERT_TRUE(barcode);
    EXPECT_TRUE(barcode->hasActiveFocus()) << "autofocus puts the scanner field first";
    typeText(QStringLiteral("111"));
    key(Qt::Key_Return);
    EXPECT_EQ(cartItems(), 1);
    EXPECT_EQ(cashier()->property("tab").toInt(), 1);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(barcode->property("text").toString().isEmpty());
    EXPECT_TRUE(barcode->hasActiveFocus());

    // A click on a button never takes the focus: the next scan lands in the field.
    click(find("plusButton"));
    EXPECT_EQ(cartItems(), 2);
    EXPECT_TRUE(barcode->hasActiveFocus());
    key(Qt::Key_Minus);
    EXPECT_EQ(cartItems(), 1) << "− in the empty scanner field acts on the current line";
    typeText(QStringLiteral("222"));
    key(Qt::Key_Return);
    EXPECT_EQ(cartItems(), 2);
    EXPECT_TRUE(barcode->hasActiveFocus());
}

TEST_P(CashierPage, ReturnInTheSheetMovesOnAndConfirmsNothing)
{
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    typeText(QStringLiteral("222"));
    key(Qt::Key_Return);
    key(Qt::Key_F9);
    QQuickItem* name = find("customerNameFieldInput");
    ASSERT_TRUE(name);
    ASSERT_TRUE(name->isVisible()) << "F9 opens the checkout";
    EXPECT_TRUE(name->hasActiveFocus());
    typeText(QStringLiteral("111"));  // a scan typed into the sheet
    key(Qt::Key_Return);
    EXPECT_EQ(count("retail_sales"), 0);
    EXPECT_FALSE(name->hasActiveFocus()) << "Enter moved on";
    EXPECT_EQ(cashier()->property("customerName").toString(), QStringLiteral("111"));

    key(Qt::Key_Escape);
    EXPECT_FALSE(name->isVisible());
    EXPECT_EQ(cashier()->property("customerName").toString(), QStringLiteral("111")) << "fields kept";
    key(Qt::Key_F9);
    key(Qt::Key_F9);
    EXPECT_EQ(count("retail_sales"), 1);
    QQuickItem* done = find("saleDoneText");
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->isVisible());
    EXPECT_TRUE(find("saleDoneCloseButton")->hasActiveFocus());
    EXPECT_EQ(cartItems(), 0);
}

INSTANTIATE_TEST_SUITE_P(Looks, CashierPage, ::testing::ValuesIn(kLooks), LookName{});

} // namespace
