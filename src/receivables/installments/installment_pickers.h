#pragma once

#include "data/record_rows.h"
#include "data/retail_records.h"
#include "data/ticket_records.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// --- ranking --------------------------------------------------------------------------------
// The query is the search text trimmed and in lower case. A product: its stock code and name
// weigh most, its category a little, a chosen one 10 more (6 alone with no query).
int scoreInstallmentProduct(const RetailProductModel& product, const QString& query, bool selected);
// A ticket: its ticket id and customer name weigh most, then the phone's digits (60 points
// whenever the phone has digits and contains the query's, so also for a query of letters
// alone), the device model a little; a chosen one 10 more (8 alone with no query).
int scoreInstallmentRepair(const DeviceModel& ticket, const QString& query, bool selected);
// Who a ticket belongs to: "phone:" and the phone's ASCII digits, or "name:" and the trimmed,
// lower-cased name for a phone without digits.
QString installmentRepairCustomerKey(const DeviceModel& ticket);

// The products picker: a quantity for each chosen product, between 1 and its stock.
class InstallmentProductsPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)

public:
    using Money = std::function<QString(double)>;
    using Translate = std::function<QString(const QString& ar, const QString& en)>;

    explicit InstallmentProductsPickerState(QObject* parent = nullptr);

    // Keeps the products with an id and a stock of 1 or more, and the initial quantities above
    // 0 held to 1..stock; false (no picker to show) when no product is left.
    bool open(RecordSpan<RetailProductModel> products, const QHash<qint64, qint64>& quantities,
              Money money, Translate tr);

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList rows() const;
    QString subtitle() const;
    QString summary() const;
    bool canConfirm() const { return !m_quantities.isEmpty(); }

    // The offered products in their order of the last search.
    std::vector<RetailProductModel> filteredProducts(const QString& query) const;
    qint64 quantityFor(qint64 productId) const { return m_quantities.value(productId, 0); }
    // Held to 0..stock; 0 takes the product out.
    Q_INVOKABLE void setQuantity(double productId, double quantity);
    // A tap on a row: 1 for a product not chosen, 0 for a chosen one.
    Q_INVOKABLE void toggle(double productId);
    int selectedCount() const { return int(m_quantities.size()); }
    qint64 selectedQuantity() const;
    double selectedTotal() const;
    const QHash<qint64, qint64>& quantities() const { return m_quantities; }

Q_SIGNALS:
    void changed();

private:
    const RetailProductModel* find(qint64 id) const;

    std::vector<RetailProductModel> m_offered;
    QHash<qint64, qint64> m_quantities;
    QString m_query;
    Money m_money;
    Translate m_tr;
};

// The repairs picker: tickets of one customer, each with what it still owes.
class InstallmentRepairsPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)

public:
    using Money = std::function<QString(double)>;
    using Translate = std::function<QString(const QString& ar, const QString& en)>;

    explicit InstallmentRepairsPickerState(QObject* parent = nullptr);

    // Keeps the tickets with an id; `remaining` gives what each owes by row id. False (no
    // picker to show) when no ticket is left.
    bool open(RecordSpan<DeviceModel> tickets, const std::vector<qint64>& selectedIds,
              QHash<qint64, double> remaining, Money money, Translate tr);

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList rows() const;
    QString subtitle() const;
    QString summary() const;
    bool canConfirm() const { return !m_selectedIds.isEmpty(); }

    std::vector<DeviceModel> filteredRepairs(const QString& query) const;
    Q_INVOKABLE void toggle(double ticketId);
    // The chosen tickets in the offered order.
    std::vector<DeviceModel> selectedRepairs() const;
    std::optional<QString> selectedCustomerKey() const;
    bool matchesSelectedCustomer(const DeviceModel& ticket) const;
    double remainingFor(const DeviceModel& ticket) const;
    double selectedTotal() const;

Q_SIGNALS:
    void changed();

private:
    std::vector<DeviceModel> m_offered;
    QSet<qint64> m_selectedIds;
    QHash<qint64, double> m_remaining;
    QString m_query;
    Money m_money;
    Translate m_tr;
};
