#pragma once

#include "core/page_state.h"
#include "data/records.h"
#include "tickets/ticket_operations.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class WorkshopController;

// The warranty cards the list shows, in warranty order.
class WarrantyDevicesListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The warranty cards come from WarrantiesState.devices.")

public:
    enum Role {
        RowIdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        WarrantyLabelRole,
        AccentRole,
        EndTextRole,
        RemainingTextRole,
        StatusLabelRole,
        StatusColorRole,
        PartNameRole,
        WarrantyNoteRole,
    };
    using QAbstractListModel::QAbstractListModel;

    void setWorkshop(const WorkshopController* workshop) { m_workshop = workshop; }
    void replace(std::vector<DeviceModel> devices, qint64 nowMs);
    const std::vector<DeviceModel>& devices() const { return m_devices; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const WorkshopController* m_workshop = nullptr;
    std::vector<DeviceModel> m_devices;
    qint64 m_nowMs = 0;
};

// The warranties pane: the four counters, the filter pills over the `warrantyFilter` of
// TicketOperations, the search over its `warrantySearchQuery` and the cards that pass both.
// The ordered tickets and their search keys are built once per reload (and language or date
// format change); a keystroke only filters them.
class WarrantiesState : public PageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TicketOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(WarrantyDevicesListModel* devices READ devices CONSTANT)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY countsChanged)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY countsChanged)
    Q_PROPERTY(int expiringSoonCount READ expiringSoonCount NOTIFY countsChanged)
    Q_PROPERTY(int expiredCount READ expiredCount NOTIFY countsChanged)
    Q_PROPERTY(QVariantList filterPills READ filterPills NOTIFY filterChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY listChanged)

public:
    explicit WarrantiesState(QObject* parent = nullptr);

    TicketOperations* operations() const { return m_operations; }
    void setOperations(TicketOperations* operations);
    WarrantyDevicesListModel* devices() { return &m_model; }
    int totalCount() const { return m_totalCount; }
    int activeCount() const { return m_activeCount; }
    int expiringSoonCount() const { return m_expiringSoonCount; }
    int expiredCount() const { return m_expiredCount; }
    QVariantList filterPills() const;
    int shownCount() const { return m_model.rowCount(); }

    Q_INVOKABLE void selectFilter(int warrantyFilter);
    Q_INVOKABLE void setSearchText(const QString& text);
    // Re-reads the lists (the pull-down reload lands here through the controller's signal).
    Q_INVOKABLE void rebuild() override;

    // The counters' flow: four in a row from 820 wide, else two; gaps of 10 from 380 wide.
    Q_INVOKABLE int tilesPerRow(double width) const { return width >= 820 ? 4 : 2; }
    Q_INVOKABLE int tileGap(double width) const { return width >= 380 ? 10 : 8; }

Q_SIGNALS:
    void operationsChanged();
    void countsChanged();
    void filterChanged();
    void listChanged();

private:
    WorkshopController* workshop() const;
    void retranslate() override;
    void refilter();

    QPointer<TicketOperations> m_operations;
    QList<QMetaObject::Connection> m_connections;
    WarrantyDevicesListModel m_model;
    std::vector<DeviceModel> m_ordered;
    std::vector<QString> m_keys;
    qint64 m_builtAtMs = 0;
    int m_totalCount = 0;
    int m_activeCount = 0;
    int m_expiringSoonCount = 0;
    int m_expiredCount = 0;
};
