#pragma once

#include "core/counted_list_model.h"
#include "core/page_state.h"
#include "core/regional_settings.h"
#include "retail/retail_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// One row per retail sale, the latest first: positions in the loaded sales, their texts made
// only when a visible delegate asks.
class RetailSalesLogModel : public CountedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        SaleIdRole = Qt::UserRole + 1,
        ReceiptTextRole,
        MetaTextRole,
        CustomerTextRole,
        ReturnedTextRole,
        NetTotalTextRole,
        DebtTextRole,
        ProfitTextRole,
        ProfitNegativeRole,
    };

    explicit RetailSalesLogModel(QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The log shows the controller's sales list in its own order (latest first): its rows
    // are the list's first `rows` rows.
    void setRows(RetailOperations* operations, size_t rows);

private:
    QPointer<RetailOperations> m_operations;
};

// The state behind the sales log segment: the month's takings and profit, the profit of all
// sales, and the rows; rebuilt when the sales, their lines or returns are reloaded.
class RetailSalesLogState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RetailOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString monthSalesText READ monthSalesText NOTIFY figuresChanged)
    Q_PROPERTY(QString monthProfitText READ monthProfitText NOTIFY figuresChanged)
    Q_PROPERTY(bool monthProfitNegative READ monthProfitNegative NOTIFY figuresChanged)
    Q_PROPERTY(QString totalProfitText READ totalProfitText NOTIFY figuresChanged)
    Q_PROPERTY(RetailSalesLogModel* sales READ sales CONSTANT)

public:
    explicit RetailSalesLogState(QObject* parent = nullptr);
    RetailOperations* operations() const { return m_operations; }
    void setOperations(RetailOperations* operations);
    QString monthSalesText() const { return m_monthSalesText; }
    QString monthProfitText() const { return m_monthProfitText; }
    bool monthProfitNegative() const { return m_monthProfitNegative; }
    QString totalProfitText() const { return m_totalProfitText; }
    RetailSalesLogModel* sales() { return &m_sales; }

    // For tests and the benchmark.
    void refresh();
    double monthRevenue() const { return m_monthRevenue; }
    double monthProfit() const { return m_monthProfit; }
    double totalProfit() const { return m_totalProfit; }

Q_SIGNALS:
    void operationsChanged();
    void figuresChanged();

private:
    using PageState::tr;
    void rebuild() override { refresh(); }
    void rebuildAfter(const QStringList& reloaded) override;
    QPointer<RetailOperations> m_operations;
    RetailSalesLogModel m_sales;
    double m_monthRevenue = 0.0;
    double m_monthProfit = 0.0;
    double m_totalProfit = 0.0;
    QString m_monthSalesText;
    QString m_monthProfitText;
    bool m_monthProfitNegative = false;
    QString m_totalProfitText;
    // The figures the texts above were formatted from, and the settings they were formatted
    // in: a figure a write left as it was keeps its text.
    std::optional<RegionalSettings> m_figuresIn;
    quint64 m_shownFigures[3] = {0, 0, 0};
    QMetaObject::Connection m_numberFormat;
};

// The state behind RetailSaleDetailsSheet: one sale looked up again by id after every reload
// (the record it was opened with while the id is gone), so a return shows at once.
class RetailSaleDetailsState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RetailOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(double saleId READ saleId NOTIFY changed)
    Q_PROPERTY(QString receiptLine READ receiptLine NOTIFY changed)
    Q_PROPERTY(QVariantList summaryRows READ summaryRows NOTIFY changed)
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(QVariantList returns READ returns NOTIFY changed)
    Q_PROPERTY(bool returnable READ returnable NOTIFY changed)

public:
    static constexpr size_t kReturnRows = 4;

    explicit RetailSaleDetailsState(QObject* parent = nullptr);
    RetailOperations* operations() const { return m_operations; }
    void setOperations(RetailOperations* operations);
    Q_INVOKABLE void load(double saleId);

    double saleId() const { return double(m_sale.id.value_or(0)); }
    QString receiptLine() const { return m_receiptLine; }
    QVariantList summaryRows() const { return m_summaryRows; }
    QVariantList items() const { return m_items; }
    QVariantList returns() const { return m_returns; }
    bool returnable() const { return m_returnable; }
    const RetailSaleModel& sale() const { return m_sale; }

    // Started, never awaited: the print service reports its own outcome.
    Q_INVOKABLE void printReceipt();
    // True when the return sheet may open; otherwise the "all returned" notice was shown.
    Q_INVOKABLE bool canOpenReturn();

    void refresh();

Q_SIGNALS:
    void operationsChanged();
    void changed();

private:
    using PageState::tr;
    void rebuild() override { refresh(); }
    void rebuildAfter(const QStringList& reloaded) override;
    // Builds the shown pieces, taking again each piece whose inputs are those it was built from.
    void build();

    // What a shown piece was built from. A return changes the returned line, the totals and
    // the latest returns; the date, the other lines and the older returns stay as they were
    // shown, and formatting them again is most of a refresh. The pieces are dropped with the
    // language, number format or currency they were built in, and by every load.
    struct ShownRow
    {
        const char* name;
        quint64 key;  // the value's bits
        const char* tone;
        QVariant row;
        QString label;  // in the language the rows are shown in
    };
    struct ShownLine
    {
        RetailSaleItemModel line;
        qint64 back;
        QVariant row;
    };
    struct ShownReturn
    {
        RetailSaleReturnModel entry;
        QVariant row;
    };
    std::optional<RegionalSettings> m_shownIn;
    std::vector<ShownRow> m_shownRows;
    std::vector<ShownLine> m_shownLines;
    std::vector<ShownReturn> m_shownReturns;
    // The words the lines and returns are made of, each translated once while the language
    // and settings stay, and the local days date texts were made for, the latest used first:
    // every moment of a day shows the same text (a new return is mostly today's, beside the
    // older day of the sale it returns). Both outlive a load.
    enum Word { ReceiptWord, NetQtyWord, SellWord, ReturnedWord, CashWord, DebtReducedWord, kWords };
    const QString& word(Word which, const char16_t* ar, const char16_t* en);
    QString dateText(qint64 ms);
    struct ShownDay
    {
        qint64 from;
        qint64 to;  // the next day's first moment
        QString text;
    };
    QString m_words[kWords];
    // The summary rows' labels by row name, made as the words are.
    const QString& label(const char* name, const char16_t* ar, const char16_t* en);
    std::vector<std::pair<const char*, QString>> m_labels;
    static constexpr size_t kShownDays = 8;
    std::vector<ShownDay> m_shownDays;
    void dropShown();

    QPointer<RetailOperations> m_operations;
    RetailSaleModel m_sale;
    QString m_receiptLine;
    QVariantList m_summaryRows;
    QVariantList m_items;
    QVariantList m_returns;
    bool m_returnable = false;
    QMetaObject::Connection m_numberFormat;
};

// The state behind RetailSaleReturnSheet: the units chosen per sale line and what they are
// worth, computed by the rule the return stores (RetailOperations::previewRetailSaleReturn),
// so the four figures are the row the confirmation writes.
class RetailSaleReturnState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RetailOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(bool hasLines READ hasLines NOTIFY changed)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY changed)
    Q_PROPERTY(int selectedUnits READ selectedUnits NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(QString refundText READ refundText NOTIFY changed)
    Q_PROPERTY(QString debtReductionText READ debtReductionText NOTIFY changed)
    Q_PROPERTY(QString cashRefundText READ cashRefundText NOTIFY changed)
    Q_PROPERTY(QString profitImpactText READ profitImpactText NOTIFY changed)
    Q_PROPERTY(bool profitImpactNegative READ profitImpactNegative NOTIFY changed)
    Q_PROPERTY(QString note MEMBER m_note NOTIFY noteChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)

public:
    explicit RetailSaleReturnState(QObject* parent = nullptr);
    RetailOperations* operations() const { return m_operations; }
    void setOperations(RetailOperations* operations);
    // Starts with no selection and an empty note.
    Q_INVOKABLE void load(double saleId);

    QString subtitle() const;
    QVariantList lines() const { return m_lines; }
    bool hasLines() const { return !m_lines.isEmpty(); }
    int lineCount() const { return int(m_lines.size()); }
    int selectedUnits() const;
    bool hasSelection() const { return selectedUnits() > 0; }
    const RetailSaleMoney::ReturnFigures& figures() const { return m_figures; }
    QString refundText() const;
    QString debtReductionText() const;
    QString cashRefundText() const;
    QString profitImpactText() const;
    bool profitImpactNegative() const { return m_figures.profitImpact < 0; }
    bool saving() const { return m_saving; }
    bool canConfirm() const { return !m_saving && hasSelection(); }

    // Held to 0..the line's returnable units; 0 or less drops the line.
    Q_INVOKABLE void setQuantity(double lineId, int quantity);
    Q_INVOKABLE void increase(double lineId);
    Q_INVOKABLE void decrease(double lineId);
    Q_INVOKABLE void selectAll(double lineId);
    Q_INVOKABLE void returnAll();
    // The return; true when it was stored (the sheet closes). On false the selection stays.
    Q_INVOKABLE bool confirm();

    // The selection as the return takes it: lines in the sheet's order, then any line no
    // longer returnable (which the return refuses by name).
    RetailReturnQuantities quantities() const;

Q_SIGNALS:
    void operationsChanged();
    void changed();
    void noteChanged();
    void savingChanged();
    void saved();

private:
    using PageState::tr;
    void rebuildAfter(const QStringList& reloaded) override;
    void rebuild() override;
    qint64 selectedOf(qint64 lineId) const;
    QString money(double amount) const;

    QPointer<RetailOperations> m_operations;
    qint64 m_saleId = 0;
    std::optional<RetailSaleModel> m_openedWith;
    std::vector<std::pair<qint64, qint64>> m_selected;  // line id → units, in the order chosen
    std::vector<RetailSaleItemModel> m_returnable;      // the sale's lines with units left, newest first
    RetailSaleMoney::ReturnFigures m_figures;
    QVariantList m_lines;
    // The rows shown, with what each was built from: a row whose line, units and refund are
    // those it was built from is shown again (a choice or a return changes one line). Dropped
    // with the language or the format they were built in.
    struct ShownLine
    {
        RetailSaleItemModel line;
        qint64 returnable;
        qint64 already;
        qint64 selected;
        quint64 refund;  // the refund's bits
        QVariant row;
    };
    void retranslate() override;
    std::optional<RegionalSettings> m_shownIn;
    std::vector<ShownLine> m_shownLines;
    QString m_note;
    bool m_saving = false;
    QMetaObject::Connection m_numberFormat;
};
