/*
 * Settles the id an installation goes by: load reads the stored one, computes a candidate from the
 * host name, lets choose decide between them and writes back a changed result. The same host name
 * gives the same candidate through a salted SHA-256, while a blank one gives new random bytes on
 * each call, so the stored id is what keeps a random id stable.
 */
#include "core/install_id.h"

#include "platform/device_info.h"
#include "platform/key_store.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>

namespace InstallId {

namespace {

// The same in every installation, so that one computer always derives the same id.
constexpr char kSalt[] = "korvanta_install_v1_kd";
static_assert(sizeof(kSalt) - 1 == 22);

const QString kDesktopPrefix = QStringLiteral("KVD_");

QString urlSafeBase64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

QString stableDeviceSource(const DeviceInfo& device)
{
    const QString host = device.hostName().trimmed();
    if (host.isEmpty())
        return QString();
    return QStringLiteral("windows|") + host;
}

QString buildStable(const QString& source)
{
    const QString trimmed = source.trimmed();
    if (trimmed.isEmpty())
        return generateRandom();
    const QByteArray input = (QString::fromLatin1(kSalt) + QLatin1Char('|') + source).toUtf8();
    // Sixteen bytes take 22 characters of unpadded Base64; the upper-casing after it merges
    // letters such as a and A.
    const QByteArray digest = QCryptographicHash::hash(input, QCryptographicHash::Sha256).left(16);
    return kDesktopPrefix + urlSafeBase64(digest).toUpper();
}

QString generateRandom()
{
    // Eighteen bytes divide evenly into groups of three, giving 24 characters with no padding to
    // drop.
    QByteArray bytes(18, Qt::Uninitialized);
    QRandomGenerator* generator = QRandomGenerator::system();
    for (char& b : bytes)
        b = char(generator->bounded(256));
    return kDesktopPrefix + urlSafeBase64(bytes);
}

QString generate(const DeviceInfo& device)
{
    const QString source = stableDeviceSource(device);
    return source.isEmpty() ? generateRandom() : buildStable(source);
}

bool hasKnownPrefix(const QString& id)
{
    return id.startsWith(QLatin1String("KV1_")) || id.startsWith(QLatin1String("KVM_"))
        || id.startsWith(kDesktopPrefix);
}

bool isLegacyDeterministic(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9_-]{16}$"));
    const QString trimmed = id.trimmed();
    return !trimmed.isEmpty() && !hasKnownPrefix(trimmed) && pattern.match(trimmed).hasMatch();
}

QString choose(const QString& stored, const QString& candidate)
{
    if (stored.isEmpty())
        return candidate;
    // A stored KVD_ id stays even when the host name now derives another. One like
    // ABCD1234EFGH5678, or one starting with KX1_, gives way unless the candidate is blank.
    if (!candidate.trimmed().isEmpty() && candidate != stored
        && (isLegacyDeterministic(stored) || stored.startsWith(QLatin1String("KX1_"))))
        return candidate;
    return stored;
}

QCoro::Task<QString> load(KeyStore& store, const DeviceInfo& device)
{
    const QString stored = (co_await store.read(kKeyStoreKey)).value_or(QString()).trimmed();
    const QString id = choose(stored, generate(device));
    if (id != stored)
        co_await store.write(kKeyStoreKey, id);
    co_return id;
}

} // namespace InstallId
