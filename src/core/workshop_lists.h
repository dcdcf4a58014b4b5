#pragma once

#include "core/record_list_model.h"
#include "core/workshop_fields.h"
#include "data/records.h"
#include "data/ticket_paid_sums.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <type_traits>

class WorkshopController;

// The lists read when first asked for rather than by the start-up's reload: large lists that
// nothing the first frame shows reads. A cashier sale's lines are the largest list of a busy
// workshop (half a million rows, some fifty megabytes), read by the cashier, the sales log,
// returns, receipts and some reports; the purchases of parts and of cashier products only by
// their own pages and suggestions. Once read, such a list follows its table as every other.
template <typename T>
inline constexpr bool kReadOnFirstUse = std::is_same_v<T, RetailSaleItemModel> || std::is_same_v<T, InventoryPurchaseModel>
                                        || std::is_same_v<T, RetailSupplierPurchaseModel>;

// The lists of one area, in reload order, as X(record type, list name, table, reader).
#define KORVANTA_TICKET_LISTS(X)                                                                 \
    KORVANTA_TABLE_LISTS_BY_AREA(X, KORVANTA_TABLE_ROW, KORVANTA_NO_TABLE_ROW, KORVANTA_NO_TABLE_ROW, \
                                 KORVANTA_NO_TABLE_ROW, KORVANTA_NO_TABLE_ROW)
#define KORVANTA_STOCK_LISTS(X)                                                                  \
    KORVANTA_TABLE_LISTS_BY_AREA(X, KORVANTA_NO_TABLE_ROW, KORVANTA_TABLE_ROW, KORVANTA_NO_TABLE_ROW, \
                                 KORVANTA_NO_TABLE_ROW, KORVANTA_NO_TABLE_ROW)
#define KORVANTA_RETAIL_LISTS(X)                                                                 \
    KORVANTA_TABLE_LISTS_BY_AREA(X, KORVANTA_NO_TABLE_ROW, KORVANTA_NO_TABLE_ROW, KORVANTA_TABLE_ROW, \
                                 KORVANTA_NO_TABLE_ROW, KORVANTA_NO_TABLE_ROW)
#define KORVANTA_MONEY_LISTS(X)                                                                  \
    KORVANTA_TABLE_LISTS_BY_AREA(X, KORVANTA_NO_TABLE_ROW, KORVANTA_NO_TABLE_ROW, KORVANTA_NO_TABLE_ROW, \
                                 KORVANTA_TABLE_ROW, KORVANTA_NO_TABLE_ROW)
#define KORVANTA_PROMOTION_LISTS(X)                                                              \
    KORVANTA_TABLE_LISTS_BY_AREA(X, KORVANTA_NO_TABLE_ROW, KORVANTA_NO_TABLE_ROW, KORVANTA_NO_TABLE_ROW, \
                                 KORVANTA_NO_TABLE_ROW, KORVANTA_TABLE_ROW)

// The QML property, the C++ accessors and the member of one row of an area. The records
// stay the controller's (its reload, the start-up's reads and the restore fill them); an
// area only shows them.
#define KORVANTA_LIST_PROPERTY(T, name, table, reader) Q_PROPERTY(RecordListModel* name READ name##Model CONSTANT)
#define KORVANTA_LIST_ACCESSORS(T, name, table, reader)                                          \
    const RecordRows<T>& name() const                                                            \
    {                                                                                            \
        readOnFirstUse(m_##name, table);                                                         \
        return m_##name.records();                                                               \
    }                                                                                            \
    RecordListModel* name##Model()                                                               \
    {                                                                                            \
        readOnFirstUse(m_##name, table);                                                         \
        return &m_##name;                                                                        \
    }
#define KORVANTA_LIST_MEMBER(T, name, table, reader) RecordList<T>& m_##name;

// What the areas of the controller's lists share: the controller whose lists they show, and
// the read of a list read on its first use.
class WorkshopListArea : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

protected:
    WorkshopListArea(WorkshopController& workshop, QObject* parent) : QObject(parent), m_workshop(workshop) {}

    // A list read on its first use is read whole the first time anything asks for it.
    template <typename T>
    void readOnFirstUse(const RecordList<T>& list, const char* table) const
    {
        if constexpr (kReadOnFirstUse<T>) {
            if (!list.isRead())
                readUnread(table);
        }
    }

    WorkshopController& m_workshop;

private:
    void readUnread(const char* table) const;
};

// The tickets, their customers and their payments, and the payments summed per ticket.
class TicketLists : public WorkshopListArea
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_TICKET_LISTS(KORVANTA_LIST_PROPERTY)

public:
    TicketLists(WorkshopController& workshop, QObject* parent);

    KORVANTA_TICKET_LISTS(KORVANTA_LIST_ACCESSORS)

    // The ticket payments summed per ticket, built on first use after each change of the
    // payments list: the tickets list, the debts and the figures share this one table.
    const TicketPaidSums& paidSums() const;

private:
    KORVANTA_TICKET_LISTS(KORVANTA_LIST_MEMBER)
};

// The spare parts and what moves them (purchases, sales, returns, damages, assemblies),
// their locations, and the suppliers and categories they name.
class StockLists : public WorkshopListArea
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_STOCK_LISTS(KORVANTA_LIST_PROPERTY)

public:
    StockLists(WorkshopController& workshop, QObject* parent);

    KORVANTA_STOCK_LISTS(KORVANTA_LIST_ACCESSORS)

private:
    KORVANTA_STOCK_LISTS(KORVANTA_LIST_MEMBER)
};

// The cashier's products, its sales and their lines, returns and their lines, the purchases
// from suppliers, and the suppliers and categories they name.
class RetailLists : public WorkshopListArea
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_RETAIL_LISTS(KORVANTA_LIST_PROPERTY)

public:
    RetailLists(WorkshopController& workshop, QObject* parent);

    KORVANTA_RETAIL_LISTS(KORVANTA_LIST_ACCESSORS)

private:
    KORVANTA_RETAIL_LISTS(KORVANTA_LIST_MEMBER)
};

// The expenses and their categories, the debts owed outside and their payments, the
// installment plans and their payments.
class MoneyLists : public WorkshopListArea
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_MONEY_LISTS(KORVANTA_LIST_PROPERTY)

public:
    MoneyLists(WorkshopController& workshop, QObject* parent);

    KORVANTA_MONEY_LISTS(KORVANTA_LIST_ACCESSORS)

private:
    KORVANTA_MONEY_LISTS(KORVANTA_LIST_MEMBER)
};

// The raffles and the discount coupons.
class PromotionLists : public WorkshopListArea
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_PROMOTION_LISTS(KORVANTA_LIST_PROPERTY)

public:
    PromotionLists(WorkshopController& workshop, QObject* parent);

    KORVANTA_PROMOTION_LISTS(KORVANTA_LIST_ACCESSORS)

private:
    KORVANTA_PROMOTION_LISTS(KORVANTA_LIST_MEMBER)
};

// The controller's table lists, one area each (core/workshop_fields.h says which):
// `workshop.lists().stock().inventoryItems()` in C++, `Workshop.lists.stock.inventoryItems`
// in QML.
class WorkshopLists : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(TicketLists* tickets READ ticketsObject CONSTANT)
    Q_PROPERTY(StockLists* stock READ stockObject CONSTANT)
    Q_PROPERTY(RetailLists* retail READ retailObject CONSTANT)
    Q_PROPERTY(MoneyLists* money READ moneyObject CONSTANT)
    Q_PROPERTY(PromotionLists* promotions READ promotionsObject CONSTANT)

public:
    WorkshopLists(WorkshopController& workshop, QObject* parent);

    TicketLists& tickets() { return m_tickets; }
    const TicketLists& tickets() const { return m_tickets; }
    StockLists& stock() { return m_stock; }
    const StockLists& stock() const { return m_stock; }
    RetailLists& retail() { return m_retail; }
    const RetailLists& retail() const { return m_retail; }
    MoneyLists& money() { return m_money; }
    const MoneyLists& money() const { return m_money; }
    PromotionLists& promotions() { return m_promotions; }
    const PromotionLists& promotions() const { return m_promotions; }

private:
    TicketLists* ticketsObject() { return &m_tickets; }
    StockLists* stockObject() { return &m_stock; }
    RetailLists* retailObject() { return &m_retail; }
    MoneyLists* moneyObject() { return &m_money; }
    PromotionLists* promotionsObject() { return &m_promotions; }

    TicketLists m_tickets;
    StockLists m_stock;
    RetailLists m_retail;
    MoneyLists m_money;
    PromotionLists m_promotions;
};
