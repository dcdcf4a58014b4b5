#pragma once

#include "core/page_state.h"
#include "tickets/devices_list_model.h"
#include "tickets/ticket_operations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

// The devices section of the desktop shell: its date and status chips over the ticket filters
// of TicketOperations, the counter, the layout thresholds of the panel and the grid, and the
// deletion of a swiped card. It keeps no filter of its own, so the home tiles and the other
// views that set the filters are obeyed here.
class DevicesCanvasState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TicketOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(DevicesListModel* devices READ devices NOTIFY operationsChanged)
    Q_PROPERTY(QVariantList dateChips READ dateChips NOTIFY chipsChanged)
    Q_PROPERTY(QVariantList statusChips READ statusChips NOTIFY chipsChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    // The chips of the status group after the five statuses.
    static constexpr int kAllStatusesChip = -1;
    static constexpr int kOverdueChip = 5;
    static constexpr int kTodayScheduleChip = 6;

    explicit DevicesCanvasState(QObject* parent = nullptr);

    TicketOperations* operations() const { return m_operations; }
    void setOperations(TicketOperations* operations);
    DevicesListModel* devices() const;
    QVariantList dateChips() const;
    QVariantList statusChips() const;
    QString countText() const;
    bool refreshing() const { return m_refreshing; }

    // A date chip changes the date range only.
    Q_INVOKABLE void selectDate(int dateFilter);
    // A status chip (a status code, kAllStatusesChip, kOverdueChip or kTodayScheduleChip); the
    // two special views also take every date, so old tickets show.
    Q_INVOKABLE void selectStatus(int chip);
    Q_INVOKABLE void setSearchText(const QString& text);
    // Asks nothing: the page has asked. True once the ticket is deleted.
    Q_INVOKABLE bool deleteDevice(double rowId);
    Q_INVOKABLE bool copyTrackingLink(double rowId);
    // The pull-down reload of every list; a failure shows no message of its own and the grid
    // keeps what the lists hold.
    Q_INVOKABLE void reload();

    // The panel and grid thresholds, by the width each one has.
    Q_INVOKABLE bool searchRowStacks(double panelWidth) const { return panelWidth < 760; }
    Q_INVOKABLE bool chipRowsStack(double panelWidth) const { return panelWidth < 980; }
    Q_INVOKABLE int gridColumns(double gridWidth) const { return gridWidth >= 1500 ? 3 : gridWidth >= 880 ? 2 : 1; }
    Q_INVOKABLE double cellAspect(double gridWidth) const
    {
        return gridWidth >= 1500 ? 1.95 : gridWidth >= 880 ? 1.8 : 1.48;
    }

Q_SIGNALS:
    void operationsChanged();
    void chipsChanged();
    void countChanged();
    void refreshingChanged();

private:
    WorkshopController* workshop() const;
    void retranslate() override { Q_EMIT chipsChanged(); }

    QPointer<TicketOperations> m_operations;
    QList<QMetaObject::Connection> m_connections;
    bool m_refreshing = false;
};
