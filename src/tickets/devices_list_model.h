#pragma once

#include "data/records.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

class RecordListModel;
class TicketListFilters;
class WorkshopController;

// The tickets that pass the four filters of TicketListFilters (search, status, date range
// and special view), newest first: what the devices canvas shows as its grid of cards.
//
// A workshop may hold 100,000 tickets, so nothing here scans the store or rebuilds text per
// keystroke: the lower-case search keys are built once, by the first search, and from then on
// each ticket's key is built when its row arrives in the controller's list (and all again only
// on a language change, as labels are part of them), the
// payments are summed per ticket once per reload, a query that extends the last one filters
// only the last result, and the rows are patched (runs of inserts and removals) rather than
// reset, so the view keeps its delegates.
class DevicesListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The filtered tickets come from TicketOps.filteredDevices.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RowIdRole = Qt::UserRole + 1,
        TicketIdRole,
        CustomerNameRole,
        CustomerPhoneRole,
        StatusRole,
        StatusLabelRole,
        StatusColorRole,
        DeviceLineRole,
        PhotoTextRole,
        BadgesRole,
        AgreedRole,
        DepositRole,
        RemainingRole,
        CreatedTextRole,
        IdentityRole,
    };

    DevicesListModel(WorkshopController& workshop, const TicketListFilters& filters, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    // The tickets in the list, in its order.
    std::vector<DeviceModel> devices() const;
    const DeviceModel& deviceAt(int row) const;
    // What the shown balance is made of: the ticket's payments, summed once per reload.
    double remainingAt(int row) const;
    Q_INVOKABLE double rowIdAt(int row) const;

    // One role's value for a ticket, and every role of one card by its role name: what a page
    // that shows a few ticket cards of its own (a customer's tickets) gives each DeviceCard.
    static QVariant cardValue(const WorkshopController& workshop, const DeviceModel& device, int role, double remaining);
    static QVariantMap cardTexts(const WorkshopController& workshop, const DeviceModel& device, double remaining);

    // Filters the list again now (the filters' signals do this on their own).
    void refilter();
    // Whether the ticket of that row id is in the list as filtered now.
    bool shows(qint64 rowId) const;

Q_SIGNALS:
    void countChanged();

private:
    struct Shown
    {
        qint64 id = 0;
        qint64 createdAt = 0;
        int source = 0;  // index in the controller's devices list
    };

    void rebuildKeys();
    void ensureKeys();
    void rebuildKeysOf(int first, int last);
    void apply(std::vector<Shown> rows);
    // After a reload that patched the tickets: only the rows it changed or put in are judged
    // again. False when the rows must all be (a special filter, a new day, no patch).
    bool refilterChangedRows();
    bool passes(const DeviceModel& device, qint64 nowMs, qint64 dayStart, qint64 dayEnd) const;

    WorkshopController& m_workshop;
    const TicketListFilters& m_filters;
    RecordListModel* m_source = nullptr;
    std::vector<QString> m_keys;        // parallel to the controller's devices list, once built
    bool m_keysBuilt = false;
    std::vector<Shown> m_rows;
    QString m_lastQuery;                // the trimmed lower-case query of m_rows
    bool m_lastIsNarrowable = false;    // m_rows came from the same filters but the query
    QDate m_passDay;                    // the day of the last pass over every ticket
};
