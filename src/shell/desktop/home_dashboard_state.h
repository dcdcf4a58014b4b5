#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/workshop_controller.h"

// Everything the desktop home canvas shows: the hero's greeting and figures, the pulse ring,
// the summary tiles and what their taps set, the newest tickets, the technician agenda and the
// inventory snapshot. The features compute their figures and give them through the registry
// (the tickets and the stock, modularity/home_figures.h; the profits and debts as published
// figures); the canvas formats and lays them out. A figure no composed feature gives shows a
// dash, never an invented number.
class HomeDashboardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkshopController* workshop READ workshop WRITE setWorkshop NOTIFY workshopChanged)
    Q_PROPERTY(bool isMorning READ isMorning NOTIFY figuresChanged)
    Q_PROPERTY(QString workshopDisplayName READ workshopDisplayName NOTIFY figuresChanged)
    Q_PROPERTY(bool profitHidden READ profitHidden NOTIFY figuresChanged)
    Q_PROPERTY(QString todayProfitText READ todayProfitText NOTIFY figuresChanged)
    Q_PROPERTY(QString monthProfitText READ monthProfitText NOTIFY figuresChanged)
    Q_PROPERTY(int activeNowCount READ activeNowCount NOTIFY figuresChanged)
    Q_PROPERTY(int inRepairCount READ inRepairCount NOTIFY figuresChanged)
    Q_PROPERTY(int readyCount READ readyCount NOTIFY figuresChanged)
    Q_PROPERTY(int overdueCount READ overdueCount NOTIFY figuresChanged)
    Q_PROPERTY(double readyRatio READ readyRatio NOTIFY figuresChanged)
    Q_PROPERTY(int readyPercent READ readyPercent NOTIFY figuresChanged)
    Q_PROPERTY(QVariantList statTiles READ statTiles NOTIFY figuresChanged)
    Q_PROPERTY(QVariantList latestDevices READ latestDevices NOTIFY figuresChanged)
    Q_PROPERTY(QVariantList agenda READ agenda NOTIFY figuresChanged)
    Q_PROPERTY(QVariantList lowStockAlerts READ lowStockAlerts NOTIFY figuresChanged)
    Q_PROPERTY(int lowStockAlertCount READ lowStockAlertCount NOTIFY figuresChanged)
    Q_PROPERTY(QVariantList inventorySnapshot READ inventorySnapshot NOTIFY figuresChanged)
    Q_PROPERTY(double totalSpareQuantity READ totalSpareQuantity NOTIFY figuresChanged)
    Q_PROPERTY(QString inventoryValueText READ inventoryValueText NOTIFY figuresChanged)
    Q_PROPERTY(QVariantList trackingDevices READ trackingDevices NOTIFY figuresChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
public:
    explicit HomeDashboardState(QObject* parent = nullptr);

    WorkshopController* workshop() const { return m_workshop; }
    void setWorkshop(WorkshopController* workshop);

    bool isMorning() const { ensureFresh(); return m_isMorning; }
    QString workshopDisplayName() const { ensureFresh(); return m_workshopDisplayName; }
    bool profitHidden() const;
    QString todayProfitText() const { ensureFresh(); return m_todayProfitText; }
    QString monthProfitText() const { ensureFresh(); return m_monthProfitText; }
    int activeNowCount() const { ensureFresh(); return m_inRepair + m_ready; }
    int inRepairCount() const { ensureFresh(); return m_inRepair; }
    int readyCount() const { ensureFresh(); return m_ready; }
    int overdueCount() const { ensureFresh(); return m_overdue; }
    double readyRatio() const { ensureFresh(); return m_readyRatio; }
    int readyPercent() const;
    QVariantList statTiles() const { ensureFresh(); return m_statTiles; }
    QVariantList latestDevices() const { ensureFresh(); return m_latestDevices; }
    QVariantList agenda() const { ensureFresh(); return m_agenda; }
    // Every alert, as the low-stock pane lists them: built when first read after a change.
    QVariantList lowStockAlerts() const;
    int lowStockAlertCount() const { ensureFresh(); return m_lowStockAlertCount; }
    QVariantList inventorySnapshot() const { ensureFresh(); return m_inventorySnapshot; }
    qint64 totalSpareQuantity() const { ensureFresh(); return m_totalSpareQuantity; }
    QString inventoryValueText() const { ensureFresh(); return m_inventoryValueText; }
    QVariantList trackingDevices() const { ensureFresh(); return m_trackingDevices; }

    // A tap on summary tile `index` (0..7): sets the list filters it stands for (through the
    // handlers the tickets register, ShellAction::ShowDevices and ShowActiveWarranties), then
    // asks the shell for the Devices section or a utility pane.
    Q_INVOKABLE void activateTile(int index);
    // Masks or shows the home profits. The setting is written first: a refused write shows
    // "Error" and keeps the old state, so the screen never claims a choice that a restart
    // would lose. Returns whether the value now is `hidden`.
    Q_INVOKABLE bool setProfitHidden(bool hidden);
    // The pull of the home canvas and the utility panes: reloads the tables written since the
    // last read, then reads the clock and every figure again (the greeting and the agenda depend
    // on the time). A store that refuses the reload shows "Error" and the lists keep what they
    // held; `refreshing` is clear again afterwards either way, so the next pull works.
    Q_INVOKABLE void refresh();
    bool refreshing() const { return m_refreshing; }
    // How many times every figure was worked out since the workshop was set: once for the
    // first screen, then once per burst of changes.
    int figureBuilds() const { return m_figureBuilds; }

Q_SIGNALS:
    void workshopChanged();
    void figuresChanged();
    void refreshingChanged();
    void selectIndexRequested(int index);
    void openPaneRequested(const QString& pane);

private:
    // Every figure read again now, and the views told.
    Q_SLOT void recompute();
    // A change of a list or a setting: the figures are read again once, after the burst of
    // signals one write or reload sends (the next turn of the event loop), or at the first read
    // before that.
    void invalidate();
    void flushQueued();
    void ensureFresh() const;
    void compute();
    QString money(double amount) const;
    QString tr(const QString& ar, const QString& en) const;

    QPointer<WorkshopController> m_workshop;
    QList<QMetaObject::Connection> m_connections;
    bool m_isMorning = true;
    QString m_workshopDisplayName;
    QString m_todayProfitText;
    QString m_monthProfitText;
    int m_inRepair = 0;
    int m_ready = 0;
    int m_overdue = 0;
    double m_readyRatio = 0;
    QVariantList m_statTiles;
    QVariantList m_latestDevices;
    QVariantList m_agenda;
    mutable std::optional<QVariantList> m_lowStockAlerts;
    int m_lowStockAlertCount = 0;
    QVariantList m_inventorySnapshot;
    qint64 m_totalSpareQuantity = 0;
    QString m_inventoryValueText;
    QVariantList m_trackingDevices;
    bool m_refreshing = false;
    int m_figureBuilds = 0;
    bool m_stale = false;
    bool m_flushQueued = false;
    bool m_notifyPending = false;
};
