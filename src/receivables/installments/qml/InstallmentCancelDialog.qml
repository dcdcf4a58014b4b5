import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi
import Korvanta.Receivables.Installments

// "Cancel installment plan": only the plan goes; its payments stay. Back answers no.
AppDialog {
    id: root
    property InstallmentsPageState pageState: null
    property real planId: 0

    function ask(state, id) {
        root.pageState = state;
        root.planId = id;
        root.open();
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: Tr.isRightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: Theme.spacingXxl
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("إلغاء خطة التقسيط", "Cancel installment plan")
            color: Theme.titleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleMedium
            font.weight: Font.Black
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: Tr.t("سيتم إلغاء الخطة فقط. دفعات الأقساط المسجلة تبقى محفوظة داخل سجل التقسيط ولا تؤثر على الديون.",
                       "Only the plan will be canceled. Recorded installment payments stay saved in installments and do not affect debts.")
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL
            AppButton {
                objectName: "cancelBackButton"
                Layout.fillWidth: true
                outlined: true
                tint: Theme.textSecondary
                text: Tr.t("تراجع", "Back")
                onClicked: root.close()
            }
            AppButton {
                objectName: "cancelConfirmButton"
                Layout.fillWidth: true
                tint: Theme.danger
                text: Tr.t("إلغاء الخطة", "Cancel plan")
                onClicked: {
                    const state = root.pageState;
                    const id = root.planId;
                    root.close();
                    if (state)
                        state.cancelPlan(id);
                }
            }
        }
    }
}
