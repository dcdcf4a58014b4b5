#pragma once

#include "core/page_state.h"
#include "data/retail_records.h"
#include "retail/retail_cashier_models.h"
#include "retail/retail_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QVariantMap>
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
    Q_PROPERTY(int cartItemsCount READ cartItemsCount NOTIFY figuresChanged)
    Q_PROPERTY(bool cartEmpty READ cartEmpty NOTIFY figuresChanged)
    Q_PROPERTY(QString cartTotalText READ cartTotalText NOTIFY figuresChanged)
    Q_PROPERTY(QString subtotalText READ subtotalText NOTIFY figuresChanged)
    Q_PROPERTY(QString discountLabel READ discountLabel NOTIFY figuresChanged)
    Q_PROPERTY(QString discountAmountText READ discountAmountText NOTIFY figuresChanged)
    Q_PROPERTY(QString paidNowText READ paidNowText NOTIFY figuresChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY figuresChanged)
    Q_PROPERTY(bool hasRemainingDebt READ hasRemainingDebt NOTIFY figuresChanged)
    Q_PROPERTY(QString profitText READ profitText NOTIFY figuresChanged)
    Q_PROPERTY(bool profitNegative READ profitNegative NOTIFY figuresChanged)
    Q_PROPERTY(QString customerName READ customerName WRITE setCustomerName NOTIFY checkoutChanged)
    Q_PROPERTY(QString customerPhone READ customerPhone WRITE setCustomerPhone NOTIFY checkoutChanged)
    Q_PROPERTY(QString discountInput READ discountInput WRITE setDiscountInput NOTIFY checkoutChanged)
    Q_PROPERTY(bool percentMode READ percentMode WRITE setPercentMode NOTIFY checkoutChanged)
    Q_PROPERTY(QString paidInput READ paidInput WRITE setPaidInput NOTIFY checkoutChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY checkoutChanged)
    Q_PROPERTY(QVariantMap couponOffer READ couponOffer NOTIFY checkoutChanged)
    Q_PROPERTY(bool hasCouponOffer READ hasCouponOffer NOTIFY checkoutChanged)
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
    int cartItemsCount() const;
    bool cartEmpty() const;
    double cartSubtotal() const;
    double cartCostTotal() const;
    double discountValue() const;
    double cartFinalTotal() const;
    double cartProfit() const;
    double effectivePaidAmount() const;  // -1 when the typed text is not a number
    double remainingCreditAmount() const;
    QString cartTotalText() const;
    QString subtotalText() const;
    QString discountLabel() const;
    QString discountAmountText() const;
    QString paidNowText() const;
    QString remainingText() const;
    bool hasRemainingDebt() const;
    QString profitText() const;
    bool profitNegative() const;

    QString customerName() const { return m_customerName; }
    void setCustomerName(const QString& name);
    QString customerPhone() const { return m_customerPhone; }
    void setCustomerPhone(const QString& phone);
    QString discountInput() const { return m_discountInput; }
    void setDiscountInput(const QString& text);
    bool percentMode() const { return m_percentMode; }
    void setPercentMode(bool percent);
    QString paidInput() const { return m_paidInput; }
    void setPaidInput(const QString& text);
    QString notes() const { return m_notes; }
    void setNotes(const QString& notes);
    std::optional<RetailCouponOffer> currentCouponOffer() const;
    QVariantMap couponOffer() const;
    bool hasCouponOffer() const;
    std::optional<qint64> appliedCouponId() const { return m_appliedCouponId; }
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
    Q_INVOKABLE void applyCouponOffer();
    Q_INVOKABLE void ignoreCouponOffer();
    // False with a notice when there are no saved customers: the picker stays shut.
    Q_INVOKABLE bool canPickCustomer();
    Q_INVOKABLE void pickCustomer(const QString& name, const QString& phone);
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
    void figuresChanged();
    void checkoutChanged();
    void savingChanged();
    // The barcode field should take the focus back (after the current frame).
    void refocusRequested();
    void searchCleared();
    void saleCompleted();

private:
    using PageState::tr;
    void retranslate() override;
    void notice(const QString& message);
    void refocus();
    void reloadProducts();
    void onCatalogChanged();
    bool addUnit(const RetailProductModel& product, bool fromScan);
    void syncAppliedCoupon();
    void clearAppliedCoupon();
    void customerChanged();
    std::optional<DiscountCouponModel> appliedCoupon() const;

    QPointer<RetailOperations> m_operations;
    std::unique_ptr<RetailCashierProductsModel> m_products;
    // The out-of-stock products the search finds while it finds nothing to sell.
    std::vector<size_t> m_outOfStock;
    std::unique_ptr<RetailCartModel> m_cart;
    QString m_searchText;
    int m_tab = 0;
    QString m_customerName;
    QString m_customerPhone;
    QString m_discountInput;
    bool m_percentMode = false;
    QString m_paidInput;
    QString m_notes;
    std::optional<qint64> m_appliedCouponId;
    QSet<qint64> m_ignoredCouponIds;
    bool m_saving = false;
    std::optional<RetailSaleModel> m_lastSale;
};
