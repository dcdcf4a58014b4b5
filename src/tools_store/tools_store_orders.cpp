/*
 * Holds a list of orders as JSON, turns it into display rows and replaces it through the reload
 * callback it was given. The periodic timer and a first queued call both go through refresh() to
 * `runRefresh`, which lets one reload run at a time. `changed` announces a new list, the start and
 * end of a refresh, and a change of language. A failed reload leaves the previous list in view.
 */
#include "tools_store/tools_store_orders.h"

#include "core/workshop_controller.h"
#include "platform/timer.h"
#include "tools_store/rules/tools_store_account_rules.h"
#include "tools_store/tools_store_client.h"

#include <QtCore/QDebug>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

using nlohmann::ordered_json;

ToolsStoreOrdersDialogState::ToolsStoreOrdersDialogState(ToolsStoreClient* client, std::vector<ordered_json> orders,
                                                         Reload reload, QObject* parent)
    : QObject(parent), m_client(client), m_orders(std::move(orders)), m_reload(std::move(reload))
{
    // The timer keeps ticking when nothing is pending and merely skips the reload, so polling
    // resumes by itself once a refresh brings a pending order.
    m_timer = TimerFactory::instance().create(TimerFactory::Kind::Periodic, [this] {
        if (toolsStoreHasPendingOrders(m_orders))
            refresh();
    });
    m_timer->start(kRefreshIntervalMs);
    // Once right after the dialog shows, pending orders or not.
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
    if (m_client)
        connect(&m_client->workshop().settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
                &ToolsStoreOrdersDialogState::changed);
}

ToolsStoreOrdersDialogState::~ToolsStoreOrdersDialogState() = default;

QString ToolsStoreOrdersDialogState::tr(const QString& ar, const QString& en) const
{
    return m_client ? m_client->workshop().tr(ar, en) : en;
}

QVariantList ToolsStoreOrdersDialogState::rows() const
{
    QVariantList rows;
    for (const ordered_json& order : m_orders) {
        const ToolsStoreOrderRow row = toolsStoreOrderRow(order);
        const QString emailLine = row.updateSent
                                      ? tr(QStringLiteral("تم إرسال التحديث إلى البريد"), QStringLiteral("Update sent by email"))
                                      : tr(QStringLiteral("ستصل النتيجة إلى البريد"), QStringLiteral("The result will be sent to"));
        rows.append(QVariantMap{{QStringLiteral("id"), row.id},
                                {QStringLiteral("serviceName"), row.serviceName},
                                {QStringLiteral("metaLine"), row.metaLine},
                                {QStringLiteral("statusLabel"), tr(row.style.label.first, row.style.label.second)},
                                {QStringLiteral("statusColor"), row.style.color},
                                {QStringLiteral("completed"), row.completed},
                                {QStringLiteral("email"), row.email},
                                {QStringLiteral("emailLine"), emailLine},
                                {QStringLiteral("result"), row.result}});
    }
    return rows;
}

QString ToolsStoreOrdersDialogState::countText() const
{
    const QString count = QString::number(m_orders.size());
    // The number is joined to the words before translation, so the text differs with each count;
    // the Sorani form is therefore passed along here.
    return m_client ? m_client->workshop().tr(count + QStringLiteral(" طلب"), count + QStringLiteral(" orders"),
                                              count + QStringLiteral(" داواکاری"))
                    : count + QStringLiteral(" orders");
}

void ToolsStoreOrdersDialogState::refresh()
{
    runRefresh();
}

QCoro::Task<void> ToolsStoreOrdersDialogState::runRefresh()
{
    // A call during a running refresh is dropped, not queued, so a slow reply does not pile up
    // requests.
    if (m_refreshing || !m_reload)
        co_return;
    QPointer<ToolsStoreOrdersDialogState> self(this);
    m_refreshing = true;
    Q_EMIT changed();
    // The callback is copied into the coroutine: if the dialog is destroyed during the wait,
    // `m_reload` goes with it, but what the callback captured must last until the request ends.
    Reload reload = m_reload;
    try {
        auto request = reload();
        std::vector<ordered_json> orders = co_await request;
        if (!self)
            co_return;
        m_orders = std::move(orders);
    } catch (const std::exception& e) {
        // The failure is only logged, and control goes on to the shared ending below with
        // `m_orders` untouched.
        qDebug().noquote() << "Tools store orders refresh failed:" << e.what();
    } catch (...) {
        // Nothing may leave a refresh nobody awaits: the event loop cannot carry it.
        qDebug().noquote() << "Tools store orders refresh failed: unknown error";
    }
    if (!self)
        co_return;
    // Reached after success and failure alike. Were the flag left set, the check at the top would
    // turn away every later refresh.
    m_refreshing = false;
    Q_EMIT changed();
}

void ToolsStoreOrdersDialogState::copyResult(const QString& result)
{
    // The clipboard pointer can be null, so it is tested before the text is set.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(result);
    if (m_client)
        m_client->workshop().feedback()->requestSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                                                      tr(QStringLiteral("تم نسخ النتيجة"), QStringLiteral("Result copied")), false,
                                                      true);
}
