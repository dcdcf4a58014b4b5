import QtQuick
import Korvanta.Settings.Directories

// The retail products' categories (opened from the point of sale).
CategoriesManagementView {
    objectName: "retailCategoriesPage"
    isRetail: true
}
