#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Timer;
class WhatsappOperations;
Q_MOC_INCLUDE("whatsapp/whatsapp_operations.h")

// The sending status card of the WhatsApp pages: what the service's queue figures mean to the
// workshop (today's usage, the pause and its countdown, the queue, the limits). It only reads
// the figures; it rebuilds when they change, when the language changes and every 30 s, so that
// a pause and its clock follow the time even when no reply arrives.
class WhatsappSendingOverviewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WhatsappOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged)
    Q_PROPERTY(QString accountLine READ accountLine NOTIFY changed)
    Q_PROPERTY(bool paused READ paused NOTIFY changed)
    Q_PROPERTY(QString effectiveReason READ effectiveReason NOTIFY changed)
    Q_PROPERTY(QString statusPill READ statusPill NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QColor statusTextColor READ statusTextColor NOTIFY changed)
    Q_PROPERTY(QString pauseTitle READ pauseTitle NOTIFY changed)
    Q_PROPERTY(QString pauseText READ pauseText NOTIFY changed)
    Q_PROPERTY(QString pauseRemaining READ pauseRemaining NOTIFY changed)
    Q_PROPERTY(QString pauseClock READ pauseClock NOTIFY changed)
    Q_PROPERTY(QString usageText READ usageText NOTIFY changed)
    Q_PROPERTY(double usageRatio READ usageRatio NOTIFY changed)
    Q_PROPERTY(QColor usageColor READ usageColor NOTIFY changed)
    Q_PROPERTY(QString sentText READ sentText NOTIFY changed)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    Q_PROPERTY(QString riskText READ riskText NOTIFY changed)
    Q_PROPERTY(QColor riskColor READ riskColor NOTIFY changed)
    Q_PROPERTY(QString failedText READ failedText NOTIFY changed)
    Q_PROPERTY(QColor failedColor READ failedColor NOTIFY changed)
    Q_PROPERTY(QString queueIcon READ queueIcon NOTIFY changed)
    Q_PROPERTY(QColor queueColor READ queueColor NOTIFY changed)
    Q_PROPERTY(QString queueTitle READ queueTitle NOTIFY changed)
    Q_PROPERTY(QString queueLine READ queueLine NOTIFY changed)
    Q_PROPERTY(QString queueBadge READ queueBadge NOTIFY changed)
    Q_PROPERTY(QString limitsText READ limitsText NOTIFY changed)

public:
    static constexpr int kRebuildIntervalMs = 30'000;

    explicit WhatsappSendingOverviewState(QObject* parent = nullptr);
    ~WhatsappSendingOverviewState() override;

    WhatsappOperations* operations() const { return m_operations; }
    void setOperations(WhatsappOperations* operations);

    // The width of one usage counter in a row `available` wide: four in a row from 500 on,
    // else two.
    Q_INVOKABLE static double counterWidth(double available);
    // Reads the figures and the clock again.
    Q_INVOKABLE void rebuild();

    QString accountLine() const { return m_accountLine; }
    bool paused() const { return m_paused; }
    QString effectiveReason() const { return m_reason; }
    QString statusPill() const { return m_statusPill; }
    QColor statusColor() const { return m_statusColor; }
    QColor statusTextColor() const { return m_statusTextColor; }
    QString pauseTitle() const { return m_pauseTitle; }
    QString pauseText() const { return m_pauseText; }
    QString pauseRemaining() const { return m_pauseRemaining; }
    QString pauseClock() const { return m_pauseClock; }
    QString usageText() const { return m_usageText; }
    double usageRatio() const { return m_ratio; }
    QColor usageColor() const { return m_usageColor; }
    QString sentText() const { return m_sentText; }
    QString remainingText() const { return m_remainingText; }
    QString riskText() const { return m_riskText; }
    QColor riskColor() const { return m_riskColor; }
    QString failedText() const { return m_failedText; }
    QColor failedColor() const { return m_failedColor; }
    QString queueIcon() const { return m_queueIcon; }
    QColor queueColor() const { return m_queueColor; }
    QString queueTitle() const { return m_queueTitle; }
    QString queueLine() const { return m_queueLine; }
    QString queueBadge() const { return m_queueBadge; }
    QString limitsText() const { return m_limitsText; }

Q_SIGNALS:
    void operationsChanged();
    void changed();

private:
    QPointer<WhatsappOperations> m_operations;
    QMetaObject::Connection m_figures;
    QMetaObject::Connection m_language;
    std::unique_ptr<Timer> m_timer;

    QString m_accountLine;
    bool m_paused = false;
    QString m_reason;
    QString m_statusPill;
    QColor m_statusColor;
    QColor m_statusTextColor;
    QString m_pauseTitle;
    QString m_pauseText;
    QString m_pauseRemaining;
    QString m_pauseClock;
    QString m_usageText;
    double m_ratio = 0;
    QColor m_usageColor;
    QString m_sentText;
    QString m_remainingText;
    QString m_riskText;
    QColor m_riskColor;
    QString m_failedText;
    QColor m_failedColor;
    QString m_queueIcon;
    QColor m_queueColor;
    QString m_queueTitle;
    QString m_queueLine;
    QString m_queueBadge;
    QString m_limitsText;
};

// The pause's time left as the card writes it: minutes up to an hour, else hours and minutes.
QString whatsappPauseRemainingText(const class WorkshopController& workshop, qint64 nowMs, qint64 pausedUntilMs);
// A time of day as the WhatsApp cards show it ("hh:mm a", English conventions).
QString whatsappClockText(qint64 ms);
