#pragma once

#include "core/page_state.h"
#include "data/retail_records.h"
#include "retail/retail_cashier_checkout.h"
#include "retail/retail_cashier_figures.h"
#include "retail/retail_cashier_models.h"
#include "retail/retail_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The quick cashier behind RetailCashierQuickPage and its checkout sheet: the cart, the
// search, the scanner's codes, the customer, discount and coupon, and the sale. Nothing of it
// is stored until a sale is recorded.
class RetailCashierState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RetailOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QAbstractListModel* products READ productsModel NOTIFY operationsChanged)
    Q_PROPERTY(QAbstractListModel* cart READ cartModel NOTIFY operationsChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool autoFocus READ autoFocus NOTIFY autoFocusChanged)
    Q_PROPERTY(int availableCount READ availableCount NOTIFY productsChanged)
    // When the search finds no product to sell but finds products with no unit in stock: a
    // line that says so (the cashier lists only what can be sold). Empty otherwise.
    Q_PROPERTY(QString outOfStockHint READ outOfStockHint NOTIFY productsChanged)
    // The totals and the checkout sheet's inputs, each a section of its own.
    Q_PROPERTY(RetailCashierFigures* figures READ figures CONSTANT)
    Q_PROPERTY(RetailCashierCheckout* checkout READ checkout CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString lastReceiptNo READ lastReceiptNo NOTIFY saleCompleted)

public:
    explicit RetailCashierState(QObject* parent = nullptr);
    ~RetailCashierState() override;

    RetailOperations* operations() const { return m_operations; }
    void setOperations(RetailOperations* operations);
    QAbstractListModel* productsModel() const { return m_products.get(); }
    QAbstractListModel* cartModel() const { return m_cart.get(); }
    const RetailCartModel* cart() const { return m_cart.get(); }

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    int tab() const { return m_tab; }
    void setTab(int tab);
    bool autoFocus() const;

    int availableCount() const;
    QString outOfStockHint() const;
    RetailCashierFigures* figures() { return &m_figures; }
    const RetailCashierFigures* figures() const { return &m_figures; }
    RetailCashierCheckout* checkout() { return &m_checkout; }
    const RetailCashierCheckout* checkout() const { return &m_checkout; }
    bool saving() const { return m_saving; }
    QString lastReceiptNo() const { return m_lastSale ? m_lastSale->receiptNo.toString() : QString(); }

    // A code from the scanner field (Enter) or its add button: one unit, the cart tab, the
    // beep. True when a unit was added.
    Q_INVOKABLE bool submitBarcode(const QString& code);
    // Enter in the quick search: a product code adds like a scan; a scan-like text that no
    // product carries is cleared with a notice; any other text stays a search.
    Q_INVOKABLE void submitSearch(const QString& text);
    // The Add button of a product card: one unit, the tab stays.
    Q_INVOKABLE bool addProduct(double productId);
    Q_INVOKABLE bool addProductAt(int row);
    // The product of a cart row (0 for none), for the keys that act on the current line.
    Q_INVOKABLE double cartProductIdAt(int row) const;
    Q_INVOKABLE void changeQuantity(double productId, int delta);
    Q_INVOKABLE void removeLine(double productId);

    // Checkout: false (with a notice) for an empty cart; true: show the sheet.
    Q_INVOKABLE bool openCheckout();
    // "Confirm sale": false (with a notice) for a paid amount that is not a number or above
    // the total; else records the sale. The sheet closes on true.
    Q_INVOKABLE bool confirmCheckout();
    // The done dialog's actions for the sale just recorded.
    Q_INVOKABLE void printLastReceipt();
    Q_INVOKABLE void openLog();
    Q_INVOKABLE void prepareScanFeedback();

    // Records the sale as the sheet stands (confirmCheckout calls it after its check).
    bool completeSale();

Q_SIGNALS:
    void operationsChanged();
    void searchTextChanged();
    void tabChanged();
    void autoFocusChanged();
    void productsChanged();
    void savingChanged();
    // The barcode field should take the focus back (after the current frame).
    void refocusRequested();
    void searchCleared();
    void saleCompleted();

private:
    // The sections speak the cashier's language and tell through its notices.
    friend class RetailCashierFigures;
    friend class RetailCashierCheckout;

    using PageState::tr;
    void retranslate() override;
    void notice(const QString& message);
    void refocus();
    void reloadProducts();
    void onCatalogChanged();
    bool addUnit(const RetailProductModel& product, bool fromScan);
    // The cart changed: the coupon follows it, and both sections show it.
    void cartChanged();

    QPointer<RetailOperations> m_operations;
    std::unique_ptr<RetailCashierProductsModel> m_products;
    // The out-of-stock products the search finds while it finds nothing to sell.
    std::vector<size_t> m_outOfStock;
    std::unique_ptr<RetailCartModel> m_cart;
    QString m_searchText;
    int m_tab = 0;
    bool m_saving = false;
    std::optional<RetailSaleModel> m_lastSale;
    RetailCashierFigures m_figures{*this, this};
    RetailCashierCheckout m_checkout{*this, this};
};
