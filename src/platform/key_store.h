#pragma once

#include <QCoro/QCoroTask>

#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

// Small secrets of the installation (install id, cloud session, sign-in credentials).
// They live only here: never in the settings table, an export or the log. A store that
// does not work reads as empty and refuses writes; callers carry on without it.
class KeyStore
{
public:
    virtual ~KeyStore() = default;

    // The value of `key`; none when absent or when the store cannot be read.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // False when the store refused the write.
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;
};

// The operating system's credential store (Windows Credential Manager, Secret Service).
class SystemKeyStore final : public KeyStore
{
public:
    explicit SystemKeyStore(QString service = QStringLiteral("Korvanta"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    QString m_service;
};

// A store that lives as long as the object; tests use it, and can make it fail.
class InMemoryKeyStore final : public KeyStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    // While unavailable, reads give none and writes are refused, as with a locked keyring.
    void setAvailable(bool available) { m_available = available; }
    const QHash<QString, QString>& entries() const { return m_entries; }
    int writeCount() const { return m_writes; }

private:
    QHash<QString, QString> m_entries;
    bool m_available = true;
    int m_writes = 0;
};
