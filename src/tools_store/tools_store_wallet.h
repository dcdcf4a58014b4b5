#pragma once

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class ToolsStoreClient;

// The balance history dialog: the wallet's movements as the service lists them, loaded when
// it shows and on Refresh (one request at a time), and the resume of an unfinished deposit
// (one at a time), which closes the dialog once the payment page opened.
class ToolsStoreWalletHistoryState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tools store opens its history dialog")
    // Per entry: id, kind, subtitle, statusLabel, pillBackground, pillText, tone ("pending",
    // "out", "in"), toneColor, amountText, balanceLine, date, canResume, resuming.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool initialLoading READ initialLoading NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool resuming READ resuming NOTIFY changed)
public:
    using Reload = std::function<QCoro::Task<std::vector<nlohmann::ordered_json>>()>;
    using Resume = std::function<QCoro::Task<bool>(nlohmann::ordered_json)>;

    ToolsStoreWalletHistoryState(ToolsStoreClient* client, Reload reload, Resume resume, QObject* parent = nullptr);

    QVariantList rows() const;
    QString countText() const;
    bool initialLoading() const { return m_initialLoading; }
    bool refreshing() const { return m_refreshing; }
    bool failed() const { return m_failed; }
    bool resuming() const { return !m_resumingId.isEmpty(); }
    const std::vector<nlohmann::ordered_json>& history() const { return m_history; }

    Q_INVOKABLE void refresh() { runRefresh(false); }
    QCoro::Task<void> runRefresh(bool initial);
    Q_INVOKABLE void resume(int row);
    QCoro::Task<void> runResume(int row);

Q_SIGNALS:
    void changed();
    // A resume opened the payment page: the dialog closes.
    void closeRequested();

private:
    QString tr(const QString& ar, const QString& en) const;

    QPointer<ToolsStoreClient> m_client;
    Reload m_reload;
    Resume m_resume;
    std::vector<nlohmann::ordered_json> m_history;
    bool m_initialLoading = true;
    bool m_refreshing = false;
    bool m_failed = false;
    QString m_resumingId;
    bool m_resumeRunning = false;
};
