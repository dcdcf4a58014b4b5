/*
 * Keeps the editable fields of the store's admin page and computes the stage and the address
 * preview from them and from the store operations. When the store changes, the stage and preview
 * signals are sent so that these computed values are read again. Reserving, publishing and saving
 * the design share one busy flag, which is set before the operations are called and cleared once
 * they return. The first two run as coroutines and report through a finished signal; the last
 * returns its result directly.
 */
#include "store/online_store_admin_state.h"

#include "core/settings_values.h"
#include "store/store_operations.h"

OnlineStoreAdminState::OnlineStoreAdminState(QObject* parent) : QObject(parent) {}

void OnlineStoreAdminState::setOperations(OnlineStoreOperations* operations)
{
    if (operations == m_operations)
        return;
    // Drops the link to the previous operations, whose changes would otherwise still signal here;
    // on the first call the handle is empty and this does nothing.
    disconnect(m_storeConnection);
    m_operations = operations;
    if (operations)
        m_storeConnection = connect(operations, &OnlineStoreOperations::storeChanged, this, [this] {
            Q_EMIT stageChanged();
            Q_EMIT previewChanged();
        });
    Q_EMIT operationsChanged();
    Q_EMIT stageChanged();
    Q_EMIT previewChanged();
}

void OnlineStoreAdminState::setSignedIn(bool signedIn)
{
    if (signedIn == m_signedIn)
        return;
    m_signedIn = signedIn;
    Q_EMIT stageChanged();
}

OnlineStoreAdminState::Stage OnlineStoreAdminState::stage() const
{
    if (!m_signedIn)
        return Stage::Gate;
    // Missing operations count as no reserved slug, so a signed-in user sees Setup until they are
    // set.
    if (!m_operations || !m_operations->onlineStoreHasReservedSlug())
        return Stage::Setup;
    return Stage::Dashboard;
}

void OnlineStoreAdminState::setStoreName(const QString& name)
{
    if (name == m_storeName)
        return;
    m_storeName = name;
    Q_EMIT storeNameChanged();
    Q_EMIT previewChanged();
}

void OnlineStoreAdminState::setSlugText(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ' || c == u'_'
            || c == u'-')
            kept.append(c);
    }
    // With "shop" kept, typing "shop!" filters back to "shop": the value is unchanged, but the
    // text in the field is not.
    const bool dropped = kept != text;
    if (kept == m_slugText) {
        // The field shows what was typed until told again: say so when something was dropped.
        if (dropped)
            Q_EMIT slugTextChanged();
        return;
    }
    m_slugText = kept;
    Q_EMIT slugTextChanged();
    Q_EMIT previewChanged();
}

QString OnlineStoreAdminState::addressPrefix() const
{
    return (m_operations ? m_operations->address().publicHost() : QString()) + QStringLiteral("/s/");
}

QString OnlineStoreAdminState::previewAddress() const
{
    // The typed slug comes first, then the store name, then "shop", each tried only when the one
    // before normalizes to nothing. The field's own text is left as typed.
    QString slug = SettingsValues::normalizeWorkshopStoreSlug(m_slugText);
    if (slug.isEmpty())
        slug = SettingsValues::normalizeWorkshopStoreSlug(m_storeName);
    if (slug.isEmpty())
        slug = QStringLiteral("shop");
    return addressPrefix() + slug;
}

void OnlineStoreAdminState::setSelectedTab(Tab tab)
{
    if (tab != m_selectedTab) {
        m_selectedTab = tab;
        Q_EMIT selectedTabChanged();
    }
    // Outside the change test on purpose of the rule: choosing Orders again while the list is
    // still empty asks again.
    if (tab == Tab::Orders && m_operations && m_operations->orders().onlineStoreOrders().isEmpty())
        m_operations->orders().requestRefreshOnlineStoreOrders(false);
}

void OnlineStoreAdminState::initialize()
{
    if (!m_operations)
        return;
    const QString name = m_operations->effectiveOnlineStoreName();
    setStoreName(name);
    // The raw setting is the controller's; the operations give the slug in use.
    const QString stored = m_operations->storedSlug();
    // A blank stored slug is replaced by one derived from the name; either way the setter's
    // character filter applies.
    setSlugText(stored.trimmed().isEmpty() ? SettingsValues::normalizeWorkshopStoreSlug(name) : stored);
}

void OnlineStoreAdminState::refreshOrdersOnOpen()
{
    // These are the same conditions under which the stage is Dashboard.
    if (m_operations && m_signedIn && m_operations->onlineStoreHasReservedSlug())
        m_operations->orders().requestRefreshOnlineStoreOrders(false);
}

void OnlineStoreAdminState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void OnlineStoreAdminState::reserve()
{
    if (m_busy || !m_operations)
        return;
    // Set before the coroutine starts, since it runs at once up to its first wait and could
    // already clear the flag.
    setBusy(true);
    runReserve(m_storeName, m_slugText);
}

// Name and slug are taken by value, so edits made in the fields during the wait do not affect the
// running reservation.
QCoro::Task<void> OnlineStoreAdminState::runReserve(QString name, QString slug)
{
    QPointer<OnlineStoreAdminState> self(this);
    QPointer<OnlineStoreOperations> operations = m_operations;
    bool reserved = false;
    // An exception from the call or the wait is logged and leaves the result false, so the code
    // below still clears the busy flag.
    try {
        auto reservation = operations->reserveOnlineStore(name, slug);
        reserved = co_await reservation;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Store reservation error:" << e.what();
    }
    // The page may have been closed during the wait; no member may be touched then.
    if (!self)
        co_return;
    if (reserved && operations) {
        // The field takes the slug as stored, which need not equal what was typed.
        setSlugText(operations->storedSlug());
        setSelectedTab(Tab::Design);
    }
    // Cleared before the signal, so a handler of it can start the next action at once.
    setBusy(false);
    Q_EMIT reserveFinished(reserved);
}

void OnlineStoreAdminState::publish()
{
    if (m_busy || !m_operations)
        return;
    setBusy(true);
    runPublish(m_storeName);
}

QCoro::Task<void> OnlineStoreAdminState::runPublish(QString name)
{
    QPointer<OnlineStoreAdminState> self(this);
    QPointer<OnlineStoreOperations> operations = m_operations;
    bool published = false;
    try {
        // Publishing starts only after a successful save. The stored slug is passed, so an
        // unreserved edit in the slug field is not saved with it.
        if (operations->saveOnlineStoreSettings(false, name, operations->storedSlug(), true)) {
            auto publication = operations->publishWorkshopStoreProfile();
            published = co_await publication;
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "Store publish error:" << e.what();
    }
    if (!self)
        co_return;
    setBusy(false);
    Q_EMIT publishFinished(published);
}

bool OnlineStoreAdminState::saveDesign()
{
    if (m_busy || !m_operations)
        return false;
    // The save runs without a wait, so the flag covers just this call, including any handlers that
    // run during it.
    setBusy(true);
    bool saved = false;
    try {
        saved = m_operations->saveOnlineStoreSettings(true, m_storeName, m_operations->storedSlug(), true);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Store design save error:" << e.what();
    }
    setBusy(false);
    return saved;
}
