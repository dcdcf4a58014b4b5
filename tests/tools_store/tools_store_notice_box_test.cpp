// The tools store's notice box where the order confirmation shows it: in a dialog whose height
// follows its content, with a wrapping line and the e-mail address under it.
#include "support/looks.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuickControls2/QQuickStyle>

namespace {

// Runs the same dialog once for each look in kLooks, since language, direction and text size can
// change how the lines wrap.
class NoticeBox : public WorkshopFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // A Qt Quick Controls style has to be chosen before any Controls QML is loaded, so this
        // comes first. The look is applied last because it needs the workshop the base SetUp()
        // makes.
        useBasicStyle();
        WorkshopFixture::SetUp();
        showInLook(workshop(), GetParam());
    }
};

// The confirmation's box has its text and its address on screen, is as tall as they are, and
// lays out once: no polish loop, whatever the dialog's width.
TEST_P(NoticeBox, ShowsItsLinesInADialogThatFollowsItsContent)
{
    // The width and the address are properties of the root item, so the test can change them from
    // C++ while the dialog stays open.
    const QByteArray qml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.ToolsStore
Item {
    property real dialogWidth: 460
    property string email: ""
    width: 900
    height: 700
    ToolsStoreDialogFrame {
        objectName: "dialog"
        maxWidth: parent.dialogWidth
        fillsHeight: false
        visible: true
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: Tr.isRightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: 14
            Item { implicitHeight: 10 }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Order #10421 can be tracked from your orders list."
            }
            ToolsStoreNoticeBox {
                objectName: "notice"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                icon: "send"
                text: Tr.t("سيصل تأكيد الطلب والنتيجة إلى البريد", "The confirmation and result will be sent to")
                detail: email
            }
            AppButton {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.bottomMargin: 24
                text: "Done"
            }
        }
    }
}
)";
    QmlLoader loader;
    QObject* root = loader.loadText(qml, {}, 900, 700);
    ASSERT_TRUE(root) << loader.warnings().join(QLatin1Char('\n')).toStdString();
    // Lets the box lay out without an address first; setting it afterwards makes the box grow in
    // an open dialog.
    loader.settle(8);
    // The address arrives with the placed order's reply, the dialog already open.
    root->setProperty("email", QStringLiteral("owner.with.a.long.address@workshop.example"));
    // Narrow after medium, then wide, so the box has to grow for extra wrapped lines and shrink
    // again without a reload.
    for (const qreal width : {460.0, 300.0, 700.0}) {
        SCOPED_TRACE(width);
        root->setProperty("dialogWidth", width);
        loader.settle(8);
        QQuickItem* notice = loader.find(QStringLiteral("notice"));
        ASSERT_TRUE(notice);
        EXPECT_GT(notice->height(), 40.0) << "the box is empty";
        // Half a pixel of slack allows for fractional sizes.
        EXPECT_GE(notice->height(), notice->implicitHeight() - 0.5);
        bool textShown = false;
        bool addressShown = false;
        for (QQuickItem* child : notice->findChildren<QQuickItem*>()) {
            if (!child->isVisible() || child->height() <= 0 || child->width() <= 0)
                continue;
            const QString text = child->property("text").toString();
            // Brings the child's rectangle into the box's own coordinates, however deeply it is
            // nested. Only top and bottom are checked, as height is what goes wrong when the box
            // does not follow its content.
            const QRectF r = child->mapRectToItem(notice, QRectF(0, 0, child->width(), child->height()));
            const bool inside = r.top() >= -0.5 && r.bottom() <= notice->height() + 0.5;
            // The expected line goes through tr() with the same pair of texts as the QML, so it
            // follows the look's language. The flag stays set once one visible child matches.
            textShown = textShown || (text == workshop().tr(QStringLiteral("سيصل تأكيد الطلب والنتيجة إلى البريد"),
                                                            QStringLiteral("The confirmation and result will be sent to"))
                                      && inside);
            addressShown = addressShown || (text == QStringLiteral("owner.with.a.long.address@workshop.example") && inside);
        }
        EXPECT_TRUE(textShown);
        EXPECT_TRUE(addressShown);
    }
    // Qt Quick reports a polish loop as a warning, so checking after the last width covers all the
    // changes above.
    loader.expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Looks, NoticeBox, ::testing::ValuesIn(kLooks), LookName());

} // namespace
