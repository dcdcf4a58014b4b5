// The Discounts page, the coupon form and the distribution sheet load without a warning in
// every look, and their buttons reach the operations: delete asks first, the form saves once
// and closes, the sheet says why nobody qualifies.

#include "promotion_pages.h"

#include "support/looks.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

namespace discount_pages_test {

// The page is put in a stack because the coupon form opens on top of it. The tests read depth() to
// tell the form open, 2, from the page alone, 1.
const QByteArray kHost = stackHost("qrc:/Korvanta/Promotions/DiscountsPage.qml");

class DiscountPages : public PromotionPages
{
protected:
    // Qt Quick Controls takes its style before the first QML that imports it is loaded, so this
    // comes first. The base SetUp has to be called by hand, as this one overrides it, and it comes
    // before the workshop is used. The snacks are cleared last, so a test starts without messages
    // from the setup.
    void SetUp() override
    {
        useBasicStyle();
        PromotionsFixture::SetUp();
        showInLook(workshop(), GetParam());
        snacks->clear();
    }
    // Loading is left to each test, because the order matters to them: one adds its coupon before
    // the page exists, another after it, and the banner test loads its own QML instead.
    bool load() { return show(kHost); }
};

TEST_P(DiscountPages, DeleteAsksFirstAndTheListFollows)
{
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    QQuickItem* empty = find("emptyState");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(find("allTileValue")->property("text").toString(), QStringLiteral("0"));

    // The coupon is added while the page is already showing, so the tile and the hidden empty
    // state prove that the page follows the list and does not just read it once.
    addCoupon(coupon(QStringLiteral("KRV-PAGE22")));
    settle();
    EXPECT_FALSE(find("emptyState")->isVisible());
    EXPECT_EQ(find("activeTileValue")->property("text").toString(), QStringLiteral("1"));
    click(find("deleteButton"));
    QQuickItem* message = find("deleteCouponMessage");
    ASSERT_TRUE(message && message->isVisible());
    EXPECT_TRUE(message->property("text").toString().contains(QStringLiteral("KRV-PAGE22")));
    // Cancelling must leave the coupon in the list. The second round below goes through the same
    // dialog again, which also shows that it can be opened after a cancel.
    click(find("deleteCancelButton"));
    EXPECT_EQ(workshop().lists().promotions().discountCoupons().size(), 1u);
    click(find("deleteButton"));
    click(find("deleteConfirmButton"));
    // The list itself is checked before the page, so a failure tells a delete that did not happen
    // from a page that did not follow.
    EXPECT_TRUE(workshop().lists().promotions().discountCoupons().empty());
    EXPECT_TRUE(find("emptyState")->isVisible());
}

TEST_P(DiscountPages, FormSavesOnceAndClosesAndEscapeLeavesIt)
{
    addCoupon(coupon(QStringLiteral("KRV-FORM22")));
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    click(find("editButton"));
    ASSERT_EQ(depth(), 2);
    // Escape takes the form off the stack and leaves the page usable: the same edit button opens
    // the form again right after it.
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
    EXPECT_EQ(workshop().lists().promotions().discountCoupons()[0].note, QStringLiteral("for Eid"));
    // Still one coupon: saving an edited coupon replaces its row and does not add a second one.
    EXPECT_EQ(workshop().lists().promotions().discountCoupons().size(), 1u);
}

TEST_P(DiscountPages, SheetSaysWhyNobodyQualifiesAndEscapeClosesIt)
{
    ASSERT_TRUE(load()) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    click(find("distributeButton"));
    // The test adds no customer and no coupon, so there is nobody to give a coupon to and the
    // sheet has to explain itself.
    QQuickItem* reason = find("zeroReason");
    ASSERT_TRUE(reason && reason->isVisible());
    EXPECT_FALSE(reason->property("text").toString().isEmpty());
    // More than one item goes by this object name once the sheet is open. The loop keeps one that
    // find() does not return, and the pointer stays null if there is no other, which the assertion
    // below catches.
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

// The coupon offer where money is taken, at the widths the checkout sheet and the device form
// give it: both buttons whole (never cut to "Appl…"), inside the banner, apart, the apply
// button at the end of the line in either direction, and the banner tall enough for them.
TEST_P(DiscountPages, CouponBannerKeepsItsButtonsWholeAtEveryWidth)
{
    // The offer is written out as a literal, so no coupon or customer is needed. The root passes
    // its mirroring on to the banner, and the banner takes its own implicitHeight, so the box
    // measured below is the height it asks for and not one forced on it.
    const QByteArray qml = R"(
import QtQuick
import Korvanta.AppUi
import Korvanta.Promotions.Engine
Item {
    LayoutMirroring.enabled: Tr.isRightToLeft
    LayoutMirroring.childrenInherit: true
    property real bannerWidth: 300
    EligibleDiscountBanner {
        objectName: "banner"
        width: parent.bannerWidth
        height: implicitHeight
        offer: ({ title: "Customer has a discount", detail: "Coupon KRV-7Q2M • 10% • Discount 5,000",
                  accent: "green", applicable: true, applied: false,
                  skipLabel: Tr.t("عدم التطبيق", "Do not apply"), applyLabel: Tr.t("تطبيق الخصم", "Apply discount") })
    }
}
)";
    root = loader->loadText(qml, {}, 800, 600);
    ASSERT_TRUE(root) << loader->warnings().join(QLatin1Char('\n')).toStdString();
    // Every language but English is treated as right-to-left here, which decides the edge that the
    // apply button is measured from.
    const bool rightToLeft = QByteArray(GetParam().language) != "en";
    for (const qreal width : {260.0, 300.0, 380.0, 560.0}) {
        SCOPED_TRACE(width);
        root->setProperty("bannerWidth", width);
        settle();
        QQuickItem* banner = find("banner");
        QQuickItem* apply = find("couponApplyButton");
        QQuickItem* skip = find("couponSkipButton");
        ASSERT_TRUE(banner && apply && skip);
        // The banner and the buttons have coordinate systems of their own, so all are mapped to
        // the scene before they are compared.
        const QRectF box = banner->mapRectToScene(QRectF(0, 0, banner->width(), banner->height()));
        for (QQuickItem* button : {apply, skip}) {
            // The implicit width is what the whole label needs; a button narrower than that would
            // have to shorten it.
            EXPECT_GE(button->width(), button->implicitWidth()) << button->objectName().toStdString() << " is cut";
            const QRectF r = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            EXPECT_TRUE(box.contains(r)) << button->objectName().toStdString() << " leaves the banner";
        }
        const QRectF a = apply->mapRectToScene(QRectF(0, 0, apply->width(), apply->height()));
        const QRectF k = skip->mapRectToScene(QRectF(0, 0, skip->width(), skip->height()));
        // Rectangles that only touch do not intersect, so this allows buttons side by side without
        // a gap.
        EXPECT_FALSE(a.intersects(k)) << "the buttons overlap";
        // The end of the line: the right edge in English, the left one in right-to-left.
        const qreal inset = rightToLeft ? a.left() - box.left() : box.right() - a.right();
        // If the box ends at 300 and the button at 288, the inset is 12 and passes. A button past
        // the edge would give a negative inset and pass too, but the contains() check above has
        // already failed it.
        EXPECT_LE(inset, 13.0);
    }
    // Asked once after all the widths, so a warning raised by any of the resizes fails the test.
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, DiscountPages, ::testing::ValuesIn(kLooks), LookName());

} // namespace discount_pages_test
