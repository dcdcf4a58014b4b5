#pragma once

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class Timer;
class ToolsStoreClient;

// The recent-orders dialog: the orders it was opened with, one refresh right after it shows,
// then one every 15 s while an order shown is submitted, processing or under review.
class ToolsStoreOrdersDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The tools store opens its orders dialog")
    // Per order: id, serviceName, metaLine, statusLabel, statusColor, completed, email,
    // emailLine, result.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
public:
    static constexpr qint64 kRefreshIntervalMs = 15000;
    using Reload = std::function<QCoro::Task<std::vector<nlohmann::ordered_json>>()>;

    ToolsStoreOrdersDialogState(ToolsStoreClient* client, std::vector<nlohmann::ordered_json> orders, Reload reload,
                                QObject* parent = nullptr);
    ~ToolsStoreOrdersDialogState() override;

    QVariantList rows() const;
    QString countText() const;
    bool refreshing() const { return m_refreshing; }
    const std::vector<nlohmann::ordered_json>& orders() const { return m_orders; }

    // One refresh at a time; a failure keeps the list.
    Q_INVOKABLE void refresh();
    QCoro::Task<void> runRefresh();
    // Puts a result on the clipboard.
    Q_INVOKABLE void copyResult(const QString& result);

Q_SIGNALS:
    void changed();

private:
    QString tr(const QString& ar, const QString& en) const;

    QPointer<ToolsStoreClient> m_client;
    std::vector<nlohmann::ordered_json> m_orders;
    Reload m_reload;
    std::unique_ptr<Timer> m_timer;
    bool m_refreshing = false;
};
