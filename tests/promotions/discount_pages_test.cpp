// The Discounts page, the coupon form and the distribution sheet load without a warning in
// every look, and their buttons reach the operations: delete asks first, the form saves once
// and closes, the sheet says why nobody qualifies.

#include "promotions_fixture.h"

#include "support/looks.h"
#include "support/page_host.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

namespace discount_pages_test {

const QByteArray kHost = stackHost("qrc:/Korvanta/Promotions/DiscountsPage.qml");

class DiscountPages : public PromotionsFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        static const bool styled = [] {
            QQuickStyle::setStyle(QStringLiteral("Basic"));
            return true;
        }();
        (void)styled;
        PromotionsFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
        workshop().saveSetting(Setting::themePreference, QString::fromLatin1(GetParam().theme));
        snacks->clear();
    }
    void settle() { loader->settle(); }
    bool load()
    {
        root = loader->loadText(kHost, {}, 1366, 900);
        settle();
        return root != nullptr;
    }
    QObject* stack() { return root->findChild<QObject*>(QStringLiteral("stack")); }
    int depth() { return stack()->property("depth").toInt(); }
    QQuickItem* find(const char* name) { return loader->find(QLatin1String(name)); }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible()) << item->objectName().toStdString();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(loader->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }

    std::unique_ptr<QmlLoader> loader = std::make_unique<QmlLoader>();
    QObject* root = nullptr;
};

TEST_P(DiscountPages, DeleteAsksFirstAndTheListFollows)
{
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* empty = find("emptyState");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(find("allTileValue")->property("text").toString(), QStringLiteral("0"));

    addCoupon(coupon(QStringLiteral("KRV-PAGE22")));
    settle();
    EXPECT_FALSE(find("emptyState")->isVisible());
    EXPECT_EQ(find("activeTileValue")->property("text").toString(), QStringLiteral("1"));
    click(find("deleteButton"));
    QQuickItem* message = find("deleteCouponMessage");
    ASSERT_TRUE(message && message->isVisible());
    EXPECT_TRUE(message->property("text").toString().contains(QStringLiteral("KRV-PAGE22")));
    click(find("deleteCancelButton"));
    EXPECT_EQ(workshop().discountCoupons().size(), 1u);
    click(find("deleteButton"));
    click(find("deleteConfirmButton"));
    EXPECT_TRUE(workshop().discountCoupons().empty());
    EXPECT_TRUE(find("emptyState")->isVisible());
}

TEST_P(DiscountPages, FormSavesOnceAndClosesAndEscapeLeavesIt)
{
    addCoupon(coupon(QStringLiteral("KRV-FORM22")));
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    click(find("editButton"));
    ASSERT_EQ(depth(), 2);
    QTest::keyClick(loader->window(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(depth(), 1);

    click(find("editButton"));
    ASSERT_EQ(depth(), 2);
    QQuickItem* note = find("noteField");
    ASSERT_TRUE(note);
    note->setProperty("text", QStringLiteral("for Eid"));
    click(find("saveCouponButton"));
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(workshop().discountCoupons()[0].note, QStringLiteral("for Eid"));
    EXPECT_EQ(workshop().discountCoupons().size(), 1u);
}

TEST_P(DiscountPages, SheetSaysWhyNobodyQualifiesAndEscapeClosesIt)
{
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    click(find("distributeButton"));
    QQuickItem* reason = find("zeroReason");
    ASSERT_TRUE(reason && reason->isVisible());
    EXPECT_FALSE(reason->property("text").toString().isEmpty());
    QQuickItem* button = nullptr;
    for (QQuickItem* item : loader->findAll(QStringLiteral("distributeButton")))
        if (item != find("distributeButton"))
            button = item;
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());
    QQuickItem* sheet = find("distributionSheet");
    QTest::keyClick(loader->window(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(!sheet || !sheet->isVisible() || !reason->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Looks, DiscountPages, ::testing::ValuesIn(kLooks), LookName());

} // namespace discount_pages_test
