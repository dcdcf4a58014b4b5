#include "cloud/backend/backend_address.h"
#include "cloud/rules/tracking_link.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

namespace {

struct NormalizeCase : NamedCase
{
    const char* input;
    const char* expected;  // "" when the address is not usable
};

class NormalizeTrackingApiUrl : public ::testing::TestWithParam<NormalizeCase>
{
};

TEST_P(NormalizeTrackingApiUrl, GivesTheUsableBaseAddressOrNothing)
{
    EXPECT_EQ(normalizeTrackingApiUrl(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

const NormalizeCase kNormalizeCases[] = {
    {{"ApiPathGetsSlashAndService"}, "https://example.com/api", "https://example.com/api/?service=tracking"},
    {{"FilePathKeptQueryExtended"}, "https://example.com/api/index.php?x=1", "https://example.com/api/index.php?x=1&service=tracking"},
    {{"TrackingInAnyCaseUnchanged"}, "https://example.com/api/?service=Tracking", "https://example.com/api/?service=Tracking"},
    {{"OtherServiceReplacedInPlace"}, "https://example.com/api/?service=sync&lang=ar", "https://example.com/api/?service=tracking&lang=ar"},
    {{"BlanksAroundTrimmed"}, "  https://example.com/api/  ", "https://example.com/api/?service=tracking"},
    {{"EmptyPathStaysEmpty"}, "https://example.com", "https://example.com?service=tracking"},
    {{"TrailingSlashKept"}, "https://example.com/v2/api/", "https://example.com/v2/api/?service=tracking"},
    {{"FtpRefused"}, "ftp://example.com/api", ""},
    {{"NoSchemeRefused"}, "example.com/api", ""},
    {{"BlankRefused"}, "   ", ""},
    {{"NoHostRefused"}, "https:///api", ""},
    // http only reaches this computer: a session token must never cross the network in clear.
    {{"PlainHttpToRemoteHostRefused"}, "http://example.com/api/", ""},
    {{"PlainHttpToLoopbackAddressKept"}, "http://127.0.0.1:8080/api/", "http://127.0.0.1:8080/api/?service=tracking"},
    {{"PlainHttpToLocalhostKept"}, "http://localhost:8080/api", "http://localhost:8080/api/?service=tracking"},
    {{"PlainHttpToIpv6LoopbackKept"}, "http://[::1]:8080/api/", "http://[::1]:8080/api/?service=tracking"},
    {{"PlainHttpToLanAddressRefused"}, "http://192.168.1.20/api/", ""},
    {{"LoopbackLookalikeHostRefused"}, "http://127.0.0.1.example.com/api/", ""},
};
INSTANTIATE_TEST_SUITE_P(Addresses, NormalizeTrackingApiUrl, ::testing::ValuesIn(kNormalizeCases), CaseName());

struct ServiceCase : NamedCase
{
    const char* base;
    const char* service;
    const char* expected;
};

class ServiceApiUrl : public ::testing::TestWithParam<ServiceCase>
{
};

TEST_P(ServiceApiUrl, SetsTheServiceAndKeepsTheRest)
{
    EXPECT_EQ(serviceApiUrl(QString::fromUtf8(GetParam().base), QString::fromUtf8(GetParam().service)),
              QString::fromUtf8(GetParam().expected));
}

const ServiceCase kServiceCases[] = {
    {{"SyncKeepsOtherParameters"}, "https://example.com/api/?service=tracking&lang=ar", "sync", "https://example.com/api/?service=sync&lang=ar"},
    {{"WhatsappFromBareBase"}, "https://example.com/api", "whatsapp", "https://example.com/api/?service=whatsapp"},
    {{"AppConfigOnLoopback"}, "http://127.0.0.1:4000/api/?service=tracking", "app_config", "http://127.0.0.1:4000/api/?service=app_config"},
    {{"BlankBaseUsesDefault"}, "", "sync", "https://korvanta.app/api/?service=sync"},
    {{"UnusableBaseGivesNothing"}, "ftp://example.com/api", "sync", ""},
    {{"RemotePlainHttpGivesNothing"}, "http://example.com/api", "app_config", ""},
};
INSTANTIATE_TEST_SUITE_P(Services, ServiceApiUrl, ::testing::ValuesIn(kServiceCases), CaseName());

TEST(DefaultTrackingServiceAddress, NormalisesToItself)
{
    EXPECT_EQ(normalizeTrackingApiUrl(defaultTrackingServiceAddress()), defaultTrackingServiceAddress());
}

} // namespace
