#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <optional>

class QProcess;

// A private CUPS scheduler for one test binary: cupsd in the foreground with every folder
// in a temporary one, listening on a socket there, with raw queues on a capture backend
// that keeps each job's bytes, title and options. Started on first use, stopped by its pid
// when the binary's tests end. CUPS_SERVER points this process at it, so it must be
// started before the first libcups call.
class PrivateCupsScheduler
{
public:
    struct CapturedJob
    {
        int id = 0;
        QString title;
        QString options;
        QByteArray bytes;
        QString queue;  // the queue that printed it
    };

    // The one scheduler of this process (started when first asked for); null when cupsd
    // could not start, with the reason in `error`.
    static PrivateCupsScheduler* shared(QString* error = nullptr);
    static void stopShared();

    ~PrivateCupsScheduler();

    QString socketPath() const;
    // A raw queue on the capture backend; false (with lpadmin's words logged) on failure.
    bool addQueue(const QString& name, const QString& description);
    bool setDescription(const QString& name, const QString& description);
    bool removeQueue(const QString& name);
    bool setDefault(const QString& name);
    // Stops or starts the queue as cupsdisable and cupsenable do: a stopped queue keeps
    // accepting jobs and holds them.
    bool stopQueue(const QString& name);
    bool startQueue(const QString& name);
    // Waits (on the backend's files, not on a clock) until the job has been captured.
    std::optional<CapturedJob> waitForJob(int jobId, int timeoutMs = 20000);
    // Waits until a job with this title has been captured (none after the time-out).
    std::optional<CapturedJob> waitForTitle(const QString& title, int timeoutMs = 20000);
    // Every job captured so far, in id order.
    QList<CapturedJob> capturedJobs() const;

private:
    PrivateCupsScheduler() = default;
    bool start(QString* error);
    bool lpadmin(const QStringList& arguments);
    bool runTool(const QString& program, const QStringList& arguments);

    QTemporaryDir m_root;
    std::unique_ptr<QProcess> m_cupsd;
};
