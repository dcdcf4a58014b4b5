/*
 * Judges redirects and environment overrides from the text of the address alone, without a name
 * lookup. Both the plain http redirect case and the LoopbackOnly override case rest on
 * isLoopbackHost().
 */
#include "platform/address_rules.h"

#include <QtCore/QDebug>
#include <QtCore/QtGlobal>
#include <QtNetwork/QHostAddress>

namespace AddressRules {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses literals and resolves nothing, so any name other than localhost stays
    // null and is refused, whatever it would resolve to.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isFollowableRedirect(const QUrl& from, const QUrl& to)
{
    if (!from.isValid() || !to.isValid() || to.host().isEmpty())
        return false;
    const QString fromScheme = from.scheme().toLower();
    const QString toScheme = to.scheme().toLower();
    if (from.host().compare(to.host(), Qt::CaseInsensitive) != 0)
        return false;
    if (from.port(fromScheme == u"https" ? 443 : 80) != to.port(toScheme == u"https" ? 443 : 80))
        return false;
    if (toScheme == u"https")
        return true;
    return toScheme == u"http" && fromScheme == u"http" && isLoopbackHost(from.host());
}

EnvironmentOverrides environmentOverrides()
{
#if defined(KORVANTA_LOOPBACK_OVERRIDES_ONLY)
    return EnvironmentOverrides::LoopbackOnly;
#else
    return EnvironmentOverrides::AnyHost;
#endif
}

bool isHonouredOverride(const QString& address, EnvironmentOverrides rule)
{
    if (rule == EnvironmentOverrides::AnyHost)
        return true;
    // The scheme has to be written out: "localhost:8080" parses with "localhost" as its scheme and
    // is refused.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty()
           && isLoopbackHost(url.host());
}

std::optional<QString> environmentAddress(const char* name, EnvironmentOverrides rule)
{
    // A variable that is set but empty is not the same as an unset one: AnyHost returns the empty
    // string, LoopbackOnly returns none.
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    const QString value = qEnvironmentVariable(name);
    if (isHonouredOverride(value, rule))
        return value;
    // The value itself may be a secret of someone's deployment: only its name is logged.
    qDebug().noquote() << QStringLiteral("Ignoring %1: this build takes only a loopback address from the environment")
                              .arg(QString::fromLatin1(name));
    return std::nullopt;
}

} // namespace AddressRules
