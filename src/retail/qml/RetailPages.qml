pragma Singleton
import QtQuick
import Korvanta.AppUi
import Korvanta.Retail

// The openers of the back office and its pages, shared by the shell, the cashier and the
// products-and-sales page itself.
QtObject {
    // The products-and-sales page; every opening starts on the products tab.
    function openRetailBackofficePage() {
        return Navigator.push(Qt.resolvedUrl("RetailPosPage.qml"), {}, {});
    }
    // The purchase form, for `productId` or (0) the first product; with no product at all the
    // notice says so and nothing opens.
    function openPurchaseForm(productId) {
        if (!RetailOps.canOpenPurchaseForm())
            return null;
        return Navigator.openStableFormPage(Qt.resolvedUrl("RetailSupplierPurchaseFormPage.qml"),
                                            {initialProductId: productId || 0});
    }
    function openProductForm(productId) {
        return Navigator.openStableFormPage(Qt.resolvedUrl("RetailProductFormPage.qml"), {productId: productId || 0});
    }
    function openRetailSuppliersManagementPage() {
        return Navigator.push(Qt.resolvedUrl("RetailSuppliersManagementPage.qml"), {}, {});
    }
    // The categories page of the settings, once it exists; until then its notice.
    function openRetailCategoriesManagementPage() {
        const url = RetailOps.retailCategoriesManagementPageUrl();
        return url.length > 0 ? Navigator.push(url, {}, {}) : null;
    }
}
