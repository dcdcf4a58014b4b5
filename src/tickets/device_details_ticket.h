#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

class DeviceDetailsState;
struct DeviceModel;
class WorkshopController;

// What the details page shows of its ticket: the heading, the badges and rows, the money, the
// profit with the damages, the dates, the photos, the payments and the status pills. Each
// value is read afresh from the controller's lists, so a change made anywhere shows; it
// belongs to the details page's state and changes with it.
class DeviceDetailsTicket : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool hasTicket READ hasTicket NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString customerName READ customerName NOTIFY changed)
    Q_PROPERTY(int statusCode READ statusCode NOTIFY changed)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QVariantList badges READ badges NOTIFY changed)
    Q_PROPERTY(QVariantList infoRows READ infoRows NOTIFY changed)
    Q_PROPERTY(QString agreedText READ agreedText NOTIFY changed)
    Q_PROPERTY(QString depositText READ depositText NOTIFY changed)
    Q_PROPERTY(QString dueText READ dueText NOTIFY changed)
    Q_PROPERTY(bool canPay READ canPay NOTIFY changed)
    Q_PROPERTY(QString partCostText READ partCostText NOTIFY changed)
    Q_PROPERTY(bool profitIsLoss READ profitIsLoss NOTIFY changed)
    Q_PROPERTY(QVariantList profitRows READ profitRows NOTIFY changed)
    Q_PROPERTY(QVariantList damages READ damages NOTIFY changed)
    Q_PROPERTY(QVariantList timelineRows READ timelineRows NOTIFY changed)
    Q_PROPERTY(QVariantList photos READ photos NOTIFY changed)
    Q_PROPERTY(QVariantList payments READ payments NOTIFY changed)
    Q_PROPERTY(QVariantList statusPills READ statusPills NOTIFY changed)
    Q_PROPERTY(bool hasTechnicianPhone READ hasTechnicianPhone NOTIFY changed)

public:
    explicit DeviceDetailsTicket(DeviceDetailsState& details);

    bool hasTicket() const;
    QString title() const;
    QString customerName() const;
    int statusCode() const;
    QString statusLabel() const;
    QColor statusColor() const;
    QVariantList badges() const;
    QVariantList infoRows() const;
    QString agreedText() const;
    QString depositText() const;
    QString dueText() const;
    bool canPay() const;
    QString partCostText() const;
    bool profitIsLoss() const;
    QVariantList profitRows() const;
    QVariantList damages() const;
    QVariantList timelineRows() const;
    QVariantList photos() const;
    QVariantList payments() const;
    QVariantList statusPills() const;
    bool hasTechnicianPhone() const;

Q_SIGNALS:
    void changed();

private:
    WorkshopController* workshop() const;
    QString tr(const QString& ar, const QString& en) const;
    double remaining(const DeviceModel& device) const;

    DeviceDetailsState& m_details;
};
