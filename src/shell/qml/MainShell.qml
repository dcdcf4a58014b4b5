import QtQuick
import QtQuick.Controls
import Korvanta.Core
import Korvanta.Shell
import Korvanta.AppUi

// The page behind the gate: six sections, their header actions and the add actions, laid
// out by the desktop shell view.
AppPage {
    id: root

    MainShellState {
        id: shell
        objectName: "shellState"
        workshop: Workshop
    }

    OfficialPagePrompt {
        id: prompt
        objectName: "officialPagePrompt"
        workshop: Workshop
        onShowRequested: promptDialog.open()
    }

    // The invitation is checked once the shell's frames are on screen.
    Connections {
        id: firstFrame
        target: root.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false;
            prompt.maybeShow(root);
        }
    }

    function runHeaderAction(action) {
        Navigator.showSnack(Tr.t("قريباً", "Coming soon"),
                            Tr.t("هذه الميزة غير متوفرة في هذه النسخة بعد", "This feature is not available in this version yet"),
                            false);
    }

    DesktopShellLayout {
        id: layout
        objectName: "shellLayout"
        workshop: Workshop
        index: shell.index
        titles: shell.titles
        windowWidth: view.width
        windowHeight: view.height
        onSectionSelected: (i) => shell.selectIndex(i)
        onActionRequested: (action) => root.runHeaderAction(action)
    }

    DesktopShellView {
        id: view
        objectName: "desktopShellView"
        anchors.fill: parent
        layout: layout
        headerActions: shell.headerActions
        onHeaderActionTriggered: (action) => root.runHeaderAction(action)
    }

    OfficialPagePromptDialog {
        id: promptDialog
        objectName: "officialPagePromptDialog"
        onAnswered: (openPage) => prompt.answer(openPage)
    }
}
