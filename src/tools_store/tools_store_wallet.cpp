/*
 * Holds the wallet history for a QML dialog and runs two coroutines over it. runRefresh replaces
 * the stored JSON entries with what the reload callback returns, and runResume hands one entry to
 * the resume callback, then either asks for the dialog to close or refreshes the list. rows()
 * rebuilds the display maps from those entries at each read, so one changed() signal covers data,
 * flags and language alike. Each coroutine has its own running flag, and both check after the
 * await that the object still exists.
 */
#include "tools_store/tools_store_wallet.h"

#include "core/workshop_controller.h"
#include "tools_store/rules/tools_store_account_rules.h"
#include "tools_store/rules/tools_store_catalog.h"
#include "tools_store/tools_store_client.h"

#include <QtCore/QDebug>

using nlohmann::ordered_json;

ToolsStoreWalletHistoryState::ToolsStoreWalletHistoryState(ToolsStoreClient* client, Reload reload, Resume resume,
                                                           QObject* parent)
    : QObject(parent), m_client(client), m_reload(std::move(reload)), m_resume(std::move(resume))
{
    // Queued, so the first load starts from the event loop after the constructor has returned and
    // its creator can connect to the signals first.
    QMetaObject::invokeMethod(this, [this] { runRefresh(true); }, Qt::QueuedConnection);
    // The texts are translated when read, so a language change only has to announce changed() for
    // QML to fetch them again.
    if (m_client)
        connect(&m_client->workshop().settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
                &ToolsStoreWalletHistoryState::changed);
}

QString ToolsStoreWalletHistoryState::tr(const QString& ar, const QString& en) const
{
    return m_client ? m_client->workshop().tr(ar, en) : en;
}

QVariantList ToolsStoreWalletHistoryState::rows() const
{
    QVariantList rows;
    for (const ordered_json& entry : m_history) {
        const ToolsStoreHistoryRow row = toolsStoreHistoryRow(entry);
        const char* tone = row.tone == ToolsStoreHistoryTone::Pending ? "pending"
                           : row.tone == ToolsStoreHistoryTone::Out   ? "out"
                                                                      : "in";
        const QString balanceLine = row.balanceAfterText.isEmpty()
                                        ? QString()
                                        : tr(QStringLiteral("الرصيد"), QStringLiteral("Balance")) + u' ' + row.balanceAfterText;
        // Both sides of the id comparison matter: without the empty check, every entry with an
        // empty id would show as resuming while nothing runs.
        rows.append(QVariantMap{{QStringLiteral("id"), row.id},
                                {QStringLiteral("kind"), tr(row.kind.first, row.kind.second)},
                                {QStringLiteral("subtitle"), tr(row.subtitle.first, row.subtitle.second)},
                                {QStringLiteral("statusLabel"), tr(row.statusLabel.first, row.statusLabel.second)},
                                {QStringLiteral("pillBackground"), row.pillBackground},
                                {QStringLiteral("pillText"), row.pillText},
                                {QStringLiteral("tone"), QString::fromLatin1(tone)},
                                {QStringLiteral("toneColor"), row.toneColor},
                                {QStringLiteral("amountText"), row.amountText},
                                {QStringLiteral("balanceLine"), balanceLine},
                                {QStringLiteral("date"), row.date},
                                {QStringLiteral("canResume"), row.canResume},
                                {QStringLiteral("resuming"), !m_resumingId.isEmpty() && m_resumingId == row.id}});
    }
    return rows;
}

QString ToolsStoreWalletHistoryState::countText() const
{
    const QString count = QString::number(m_history.size());
    return m_client ? m_client->workshop().tr(count + QStringLiteral(" حركة"), count + QStringLiteral(" activities"),
                                              count + QStringLiteral(" جووڵە"))
                    : count + QStringLiteral(" activities");
}

QCoro::Task<void> ToolsStoreWalletHistoryState::runRefresh(bool initial)
{
    // A refresh asked for while another runs is dropped, not queued.
    if (m_refreshing || !m_reload)
        co_return;
    QPointer<ToolsStoreWalletHistoryState> self(this);
    m_refreshing = true;
    m_failed = false;
    if (initial)
        m_initialLoading = true;
    Q_EMIT changed();
    // The local copy lives in the coroutine frame, so the callable and its captures survive if
    // this object is destroyed during the await.
    Reload reload = m_reload;
    try {
        auto request = reload();
        std::vector<ordered_json> history = co_await request;
        if (!self)
            co_return;
        // Reached only on success; after a failure the earlier entries stay listed beside the
        // failed flag.
        m_history = std::move(history);
    } catch (const std::exception& e) {
        qDebug().noquote() << "Tools store wallet history failed:" << e.what();
        if (self)
            m_failed = true;
    } catch (...) {
        qDebug().noquote() << "Tools store wallet history failed: unknown error";
        if (self)
            m_failed = true;
    }
    if (!self)
        co_return;
    // Success and failure both pass here, otherwise m_refreshing would block each later refresh.
    m_initialLoading = false;
    m_refreshing = false;
    Q_EMIT changed();
}

void ToolsStoreWalletHistoryState::resume(int row)
{
    runResume(row);
}

QCoro::Task<void> ToolsStoreWalletHistoryState::runResume(int row)
{
    // The guard is m_resumeRunning, not m_resumingId, because an entry's id may be empty. With
    // three entries, rows 0 to 2 pass and 3 is refused.
    if (m_resumeRunning || row < 0 || row >= int(m_history.size()) || !m_resume)
        co_return;
    QPointer<ToolsStoreWalletHistoryState> self(this);
    // Copied because a refresh may replace m_history while the resume is awaited.
    const ordered_json entry = m_history[std::size_t(row)];
    m_resumeRunning = true;
    m_resumingId = toolsStoreText(entry, "id");
    Q_EMIT changed();
    Resume resume = m_resume;
    bool opened = false;
    try {
        auto request = resume(entry);
        opened = co_await request;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Resume tools store deposit failed:" << e.what();
    } catch (...) {
        qWarning().noquote() << "Resume tools store deposit failed: unknown error";
    }
    if (!self)
        co_return;
    m_resumeRunning = false;
    m_resumingId.clear();
    Q_EMIT changed();
    // A false result and an exception both leave opened false, and the list is then loaded again.
    if (opened)
        Q_EMIT closeRequested();
    else
        refresh();
}
