#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

// Which network addresses the application lets outside parties choose: where a redirect may
// lead a request, and which address overrides the environment may give. The backend clients,
// the updater and the build-time settings all follow these rules, so that nothing but the
// addresses the build names (or this computer, for the stand-in) ever receives a request.
namespace AddressRules {

// "localhost" or a loopback address (127.0.0.0/8, ::1).
bool isLoopbackHost(const QString& host);

// A redirect the clients follow: to the same host and port as the request it answers, over
// https, or over plain http again when that request was plain http to a loopback host (the
// stand-in). Anything else would hand the request, with whatever it carries in its address
// or headers, to a host nobody configured.
bool isFollowableRedirect(const QUrl& from, const QUrl& to);

// The most redirects one request follows.
inline constexpr int kMaxRedirects = 5;

// Which address overrides from the environment are honoured: any (development and test
// builds), or only those naming a loopback host (release builds: a development run against
// the stand-in keeps working, and nothing else can point an installation elsewhere).
enum class EnvironmentOverrides { AnyHost, LoopbackOnly };
// The rule of this build.
EnvironmentOverrides environmentOverrides();
// Whether an override of an address is honoured under `rule`: an absolute address whose
// host is loopback, for LoopbackOnly.
bool isHonouredOverride(const QString& address, EnvironmentOverrides rule);
// The value of the environment variable `name` when it is set and honoured under `rule`;
// none otherwise. A refused value is named (never shown) in the debug log.
std::optional<QString> environmentAddress(const char* name, EnvironmentOverrides rule = environmentOverrides());

} // namespace AddressRules
