/*
 * Stores small texts by key, either through QtKeychain jobs or in a hash in memory. Each system
 * call builds its own job, starts it, suspends until finished and only then reads the error. The
 * coroutine owns both the job and its by-value key, so both are still valid after the suspension.
 */
#include "platform/key_store.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <QtCore/QDebug>

#include <memory>

namespace {

// QtKeychain jobs delete themselves after `finished` by default; they are owned here
// instead so that their error can be read once the await has resumed.
template <typename Job>
std::unique_ptr<Job> makeJob(const QString& service, const QString& key)
{
    auto job = std::make_unique<Job>(service);
    job->setAutoDelete(false);
    job->setKey(key);
    return job;
}

} // namespace

SystemKeyStore::SystemKeyStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> SystemKeyStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    job->start();
    // The job starts asynchronously, so the await can connect to finished before the signal comes.
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() != QKeychain::NoError) {
        // A missing entry is an ordinary answer and is not logged; other errors are, though the
        // caller gets none for both.
        if (job->error() != QKeychain::EntryNotFound)
            qWarning().noquote() << "Key store read of" << key << "failed:" << job->errorString();
        co_return std::nullopt;
    }
    co_return job->textData();
}

QCoro::Task<bool> SystemKeyStore::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() != QKeychain::NoError) {
        // Logs the key and the error text, never the value.
        qWarning().noquote() << "Key store write of" << key << "failed:" << job->errorString();
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> SystemKeyStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    // Removing an absent key counts as success, because the entry is gone either way.
    co_return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}

QCoro::Task<std::optional<QString>> InMemoryKeyStore::read(QString key)
{
    // The contains test tells an absent key from a stored empty text, which value() alone would
    // return alike.
    if (!m_available || !m_entries.contains(key))
        co_return std::nullopt;
    co_return m_entries.value(key);
}

QCoro::Task<bool> InMemoryKeyStore::write(QString key, QString value)
{
    if (!m_available)
        co_return false;
    m_entries.insert(key, value);
    // Counts accepted writes, overwrites included; refused writes and removals leave it unchanged.
    ++m_writes;
    co_return true;
}

QCoro::Task<bool> InMemoryKeyStore::remove(QString key)
{
    if (!m_available)
        co_return false;
    m_entries.remove(key);
    co_return true;
}
