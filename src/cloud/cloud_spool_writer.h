#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QIODevice>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

class QFileDevice;

// The pulled reply's way into its spool file: the interface thread queues the pieces as they
// arrive and a worker writes them, so that a slow or busy disk never holds that thread.
class CloudSpoolWriter final : public QIODevice
{
public:
    explicit CloudSpoolWriter(QFileDevice& file);
    // A pull given up: what is queued is dropped.
    ~CloudSpoolWriter() override;
    bool isSequential() const override { return true; }
    // What is queued and not yet in the file; the worker says bytesWritten() as it writes.
    qint64 bytesToWrite() const override;
    // No more pieces: the worker writes what is queued and flushes the file; the future
    // holds the error text, empty when every byte is in.
    QFuture<std::string> finish();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::string drain();

    QFileDevice& m_file;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QByteArray> m_queue;
    qint64 m_queuedBytes = 0;
    bool m_finished = false;
    bool m_failed = false;
    QFuture<std::string> m_written;
};
