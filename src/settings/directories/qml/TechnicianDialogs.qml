import QtQuick
import Korvanta.AppUi
import Korvanta.Settings.Directories

// The technician's add, edit and delete dialogs, each confirmed flow running its operation.
// `paneLabels`: the desktop pane's wording, whose phone field says "(optional)" when editing too.
Item {
    id: root
    property bool paneLabels: false
    property string currentName
    // Takes the focus back when a dialog closes.
    property Item returnFocus: null

    function openAdd() {
        root.currentName = "";
        editor.title = Tr.t("إضافة فني", "Add technician");
        editor.confirmText = Tr.t("إضافة", "Add");
        editor.secondHint = Tr.t("رقم الفني (اختياري)", "Technician phone (optional)");
        editor.show("", "");
    }
    function openEdit(name, phone) {
        root.currentName = name;
        editor.title = Tr.t("تعديل الفني", "Edit technician");
        editor.confirmText = Tr.t("حفظ", "Save");
        editor.secondHint = root.paneLabels ? Tr.t("رقم الفني (اختياري)", "Technician phone (optional)")
                                            : Tr.t("رقم الفني", "Technician phone");
        editor.show(name, phone);
    }
    function openDelete(name) {
        remover.ask(name, TechnicianOps.deleteQuestion(name));
    }

    DirectoryEditorDialog {
        id: editor
        objectName: "technicianDialog"
        hasSecond: true
        firstIcon: "user"
        firstHint: Tr.t("اسم الفني", "Technician name")
        secondIcon: "phone"
        onClosed: if (root.returnFocus) root.returnFocus.forceActiveFocus()
        onConfirmed: (first, second) => {
            if (root.currentName.length > 0)
                TechnicianOps.saveTechnicianProfile(first, second, root.currentName);
            else
                TechnicianOps.addTechnicianProfile(first, second);
        }
    }
    DirectoryDeleteDialog {
        id: remover
        objectName: "deleteTechnicianDialog"
        title: Tr.t("حذف الفني", "Delete technician")
        onClosed: if (root.returnFocus) root.returnFocus.forceActiveFocus()
        onConfirmed: (name) => TechnicianOps.deleteTechnicianProfile(name)
    }
}
