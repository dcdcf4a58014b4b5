import QtQuick
import Korvanta.Shell
import QtQuick.Controls
import QtQuick.Layouts
import Korvanta.AppUi

// What a section or pane shows until the feature that fills it is built.
AppPage {
    id: root
    property string sectionTitle
    property string icon: "layers"

    embedded: true

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        icon: root.icon
        message: Tr.t("قسم %1 غير متوفر في هذه النسخة بعد", "%1 is not available in this version yet").arg(root.sectionTitle)
    }
}
