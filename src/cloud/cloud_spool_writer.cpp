/*
 * Hands bytes from the calling thread to a file through a mutex-guarded queue emptied by one
 * background task. writeData() appends and wakes the task; drain() takes the whole queue and
 * writes it unlocked. finish() or the destructor lets the task end.
 */
#include "cloud/cloud_spool_writer.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFileDevice>

CloudSpoolWriter::CloudSpoolWriter(QFileDevice& file) : m_file(file)
{
    // Started in the body, once the mutex, queue and flags drain() uses are initialised.
    m_written = QtConcurrent::run([this] { return drain(); });
}

CloudSpoolWriter::~CloudSpoolWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.clear();
        m_queuedBytes = 0;
        m_finished = true;
    }
    m_wake.notify_one();
    // A batch drain() already took is still written, so members and file must outlive it.
    m_written.waitForFinished();
}

qint64 CloudSpoolWriter::bytesToWrite() const
{
    const std::lock_guard lock(m_mutex);
    return m_queuedBytes;
}

QFuture<std::string> CloudSpoolWriter::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_wake.notify_one();
    return m_written;
}

qint64 CloudSpoolWriter::writeData(const char* data, qint64 size)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_failed)
            return -1;
        // Copies the bytes, so the caller may reuse its buffer.
        m_queue.emplace_back(data, size);
        m_queuedBytes += size;
    }
    m_wake.notify_one();
    return size;
}

std::string CloudSpoolWriter::drain()
{
    for (;;) {
        std::deque<QByteArray> pieces;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_finished || !m_queue.empty(); });
            // Awake with nothing queued means m_finished is set; earlier pieces are already
            // written.
            if (m_queue.empty())
                break;
            pieces.swap(m_queue);
        }
        qint64 written = 0;
        for (const QByteArray& piece : pieces) {
            if (m_file.write(piece) != piece.size()) {
                const std::lock_guard lock(m_mutex);
                m_failed = true;
                return m_file.errorString().toStdString();
            }
            written += piece.size();
        }
        {
            const std::lock_guard lock(m_mutex);
            // With 30 bytes taken and 5 queued meanwhile, 35 becomes 5.
            m_queuedBytes -= written;
        }
        // Queued to the exchange, which gives no more while a backlog waits.
        Q_EMIT bytesWritten(written);
    }
    if (!m_file.flush())
        return m_file.errorString().toStdString();
    return {};
}
