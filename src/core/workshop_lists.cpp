/*
 * Ties the list areas to the controller's own lists: each area's reference members are bound at
 * construction, so no record is copied and a reload of the controller's list shows through at
 * once. The references cannot be bound again, so the areas must not be used after the controller
 * is gone.
 */
#include "core/workshop_lists.h"

#include "core/workshop_controller.h"

// Opens with a comma because it follows the base class in the initializer list: a row named
// inventoryItems becomes `, m_inventoryItems(workshop.m_inventoryItems)`.
#define KORVANTA_LIST_BINDING(T, name, table, reader) , m_##name(workshop.m_##name)

void WorkshopListArea::readUnread(const char* table) const
{
    m_workshop.readUnreadList(table);
}

TicketLists::TicketLists(WorkshopController& workshop, QObject* parent)
    : WorkshopListArea(workshop, parent) KORVANTA_TICKET_LISTS(KORVANTA_LIST_BINDING)
{
}

StockLists::StockLists(WorkshopController& workshop, QObject* parent)
    : WorkshopListArea(workshop, parent) KORVANTA_STOCK_LISTS(KORVANTA_LIST_BINDING)
{
}

RetailLists::RetailLists(WorkshopController& workshop, QObject* parent)
    : WorkshopListArea(workshop, parent) KORVANTA_RETAIL_LISTS(KORVANTA_LIST_BINDING)
{
}

MoneyLists::MoneyLists(WorkshopController& workshop, QObject* parent)
    : WorkshopListArea(workshop, parent) KORVANTA_MONEY_LISTS(KORVANTA_LIST_BINDING)
{
}

PromotionLists::PromotionLists(WorkshopController& workshop, QObject* parent)
    : WorkshopListArea(workshop, parent) KORVANTA_PROMOTION_LISTS(KORVANTA_LIST_BINDING)
{
}

WorkshopLists::WorkshopLists(WorkshopController& workshop, QObject* parent)
    : QObject(parent),
      m_tickets(workshop, this),
      m_stock(workshop, this),
      m_retail(workshop, this),
      m_money(workshop, this),
      m_promotions(workshop, this)
{
}
