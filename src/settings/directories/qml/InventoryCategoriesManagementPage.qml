import QtQuick
import Korvanta.Settings.Directories

// The spare parts' categories (the inventory "more" menu's "categories").
CategoriesManagementView {
    objectName: "inventoryCategoriesPage"
    isRetail: false
}
