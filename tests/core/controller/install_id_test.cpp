/*
 * Checks how an install id is chosen at start, using an in-memory key store and a device with
 * fixed details. With nothing stored, the id is derived from the device and written back; a stored
 * id is kept unless it has one of the older forms. A blank host leads to a random id, which only
 * the store can preserve.
 */
#include "core/install_id.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "support/named_case.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

namespace {

// Blocks until the coroutine is done, so the tests can read as plain steps.
QString loadWith(InMemoryKeyStore& store, const FixedDeviceInfo& device)
{
    return QCoro::waitFor(InstallId::load(store, device));
}

TEST(InstallId, SameComputerGetsTheSameIdAfterTheKeyStoreWasCleared)
{
    FixedDeviceInfo device;
    InMemoryKeyStore first;
    InMemoryKeyStore second;
    const QString id = loadWith(first, device);
    // The second store starts empty, so an equal id can only come from the device's details.
    EXPECT_EQ(loadWith(second, device), id);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^KVD_[A-Z0-9_-]{22}$")).match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(first.entries().value(InstallId::kKeyStoreKey), id);
}

struct StoredIdCase : NamedCase
{
    QString stored;
    bool replaced;
};

class StoredInstallId : public ::testing::TestWithParam<StoredIdCase> {};

TEST_P(StoredInstallId, OnlyOlderFormsAreReplaced)
{
    FixedDeviceInfo device;
    // With another host the derived id changes too, so a kept id cannot be mistaken for a newly
    // derived one.
    device.host = QStringLiteral("RENAMED-PC");
    InMemoryKeyStore store;
    QCoro::waitFor(store.write(InstallId::kKeyStoreKey, GetParam().stored));
    const QString id = loadWith(store, device);
    const QString derived = InstallId::buildStable(InstallId::stableDeviceSource(device));
    EXPECT_EQ(id, GetParam().replaced ? derived : GetParam().stored.trimmed());
    EXPECT_EQ(store.entries().value(InstallId::kKeyStoreKey), id);
}

// Sixteen upper-case letters and digits mark an older form; a single lower-case "h" is enough to
// keep the id.
INSTANTIATE_TEST_SUITE_P(InstallId, StoredInstallId, ::testing::Values(
    StoredIdCase{"DesktopIdKeptAfterHostRename", QStringLiteral("KVD_ABCDEFGHIJKLMNOPQRSTUV"), false},
    StoredIdCase{"MobileIdKept", QStringLiteral("KVM_x1"), false},
    StoredIdCase{"EarlierSchemeKept", QStringLiteral("KV1_abc"), false},
    StoredIdCase{"LegacySixteenUpperReplaced", QStringLiteral("ABCD1234EFGH5678"), true},
    StoredIdCase{"SixteenWithLowerCaseKept", QStringLiteral("ABCD1234EFGh5678"), false},
    StoredIdCase{"OlderKx1Replaced", QStringLiteral("KX1_whatever"), true}),
    CaseName());

TEST(InstallId, BlankHostGetsARandomIdThatLaterStartsKeep)
{
    FixedDeviceInfo device;
    device.host = QStringLiteral("   ");
    InMemoryKeyStore store;
    const QString id = loadWith(store, device);
    // The prefix takes 4 characters and leaves 24, two more than the 22 of a derived id.
    EXPECT_EQ(id.size(), 28);
    EXPECT_TRUE(id.startsWith(QLatin1String("KVD_")));
    EXPECT_EQ(loadWith(store, device), id);
    // The second start found the stored id and wrote nothing.
    EXPECT_EQ(store.writeCount(), 1);
}

TEST(InstallId, UnavailableKeyStoreStillGivesTheDerivedId)
{
    FixedDeviceInfo device;
    InMemoryKeyStore store;
    store.setAvailable(false);
    EXPECT_EQ(loadWith(store, device), InstallId::buildStable(InstallId::stableDeviceSource(device)));
    // The id was returned although it could not be saved.
    EXPECT_TRUE(store.entries().isEmpty());
}

} // namespace
