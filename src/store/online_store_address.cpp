/*
 * Derives the store's public link from the configured tracking address and the store's slug, and
 * copies or opens it. Both actions are coroutines that first sync the store profile, then build
 * the link, and end with false at the first step that fails. The request methods start them for
 * callers that do not need the result.
 */
#include "store/online_store_address.h"

#include "core/workshop_controller.h"
#include "platform/url_opener.h"
#include "store/rules/store_addresses.h"
#include "store/store_operations.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

OnlineStoreAddress::OnlineStoreAddress(OnlineStoreOperations& store) : QObject(&store), m_store(store)
{
    // The slug comes from the operations, so their change signal is passed on to make bindings on
    // publicUrl read it again.
    connect(&store, &OnlineStoreOperations::storeChanged, this, &OnlineStoreAddress::changed);
}

QString OnlineStoreAddress::buildPublicUrl(bool includeSetup) const
{
    return buildWorkshopStorePublicUrl(m_store.m_workshop.plain().trackingApiUrl, m_store.defaultWorkshopStoreSlug(),
                                       includeSetup);
}

QString OnlineStoreAddress::publicHost() const
{
    return workshopStorePublicHost(m_store.m_workshop.plain().trackingApiUrl);
}

QCoro::Task<bool> OnlineStoreAddress::copyPublicUrl(bool includeSetup)
{
    // The operations own this object as their parent and may be destroyed during the wait; the
    // guarded pointer is checked before any member is used again.
    QPointer<OnlineStoreOperations> self(&m_store);
    auto publish = m_store.syncWorkshopStoreProfile(true);
    const bool stored = co_await publish;
    if (!self || !stored)
        co_return false;
    // Built after the sync, so it uses the slug as it stands then, not as it was at the press.
    const QString link = buildPublicUrl(includeSetup);
    if (link.trimmed().isEmpty()) {
        m_store.fail(true, QStringLiteral("خطأ"), QStringLiteral("Error"), QStringLiteral("تعذر إنشاء رابط المتجر"),
                     QStringLiteral("Could not build store URL"));
        co_return false;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(link);
    m_store.m_workshop.showSnack(
        m_store.tr(QStringLiteral("تم النسخ"), QStringLiteral("Copied")),
        m_store.tr(QStringLiteral("تم نسخ رابط المتجر الإلكتروني"), QStringLiteral("Online store link copied")), false);
    co_return true;
}

QCoro::Task<bool> OnlineStoreAddress::openPublicPage(bool includeSetup)
{
    QPointer<OnlineStoreOperations> self(&m_store);
    auto publish = m_store.syncWorkshopStoreProfile(true);
    const bool stored = co_await publish;
    if (!self || !stored)
        co_return false;
    const QUrl url(buildPublicUrl(includeSetup));
    const QString scheme = url.scheme().toLower();
    // An empty link gives an invalid QUrl and a link without a scheme fails the comparison, so
    // neither reaches the opener.
    if (!url.isValid() || (scheme != u"https" && scheme != u"http")) {
        m_store.fail(true, QStringLiteral("خطأ"), QStringLiteral("Error"), QStringLiteral("تعذر إنشاء رابط المتجر"),
                     QStringLiteral("Could not build store URL"));
        co_return false;
    }
    // A missing opener is reported in the same way as a failed opening.
    if (!m_store.m_urlOpener || !m_store.m_urlOpener->openUrl(url)) {
        m_store.fail(true, QStringLiteral("خطأ"), QStringLiteral("Error"), QStringLiteral("تعذر فتح المتجر الإلكتروني"),
                     QStringLiteral("Could not open online store"));
        co_return false;
    }
    co_return true;
}

void OnlineStoreAddress::requestCopyPublicUrl()
{
    // The object is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures would vanish with the temporary lambda at the first
    // suspension.
    [](OnlineStoreAddress* self) -> QCoro::Task<void> {
        auto copy = self->copyPublicUrl(false);
        co_await copy;
    }(this);
}

void OnlineStoreAddress::requestOpenPublicPage()
{
    [](OnlineStoreAddress* self) -> QCoro::Task<void> {
        auto open = self->openPublicPage(false);
        co_await open;
    }(this);
}
