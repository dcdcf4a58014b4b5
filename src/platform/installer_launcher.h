#pragma once

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <stdexcept>

// A downloaded installer held open from its last check to its start. On Windows it is opened
// without sharing for writing or deleting, so that from the moment it is opened until it is
// released nothing can change, replace or rename the file that is checked and then started;
// elsewhere (where nothing is started) it is an ordinary read-only file.
class HeldInstaller
{
public:
    // Opens the file; throws std::runtime_error with the system's reason when it cannot.
    explicit HeldInstaller(const QString& path);
    ~HeldInstaller();
    HeldInstaller(const HeldInstaller&) = delete;
    HeldInstaller& operator=(const HeldInstaller&) = delete;

    const QString& path() const { return m_path; }
    // Reads the next bytes of the held file (from its start after opening) into `data`;
    // the count read, 0 at the end; throws std::runtime_error when the read fails.
    qint64 read(char* data, qint64 maxSize);

private:
    QString m_path;
#if defined(Q_OS_WIN)
    void* m_handle = nullptr;
#else
    QFile m_file;
#endif
};

// Starts a downloaded desktop installer. Only the Windows build has installers to start; the
// launcher of every other platform refuses, so nothing downloaded is ever run there.
class InstallerLauncher
{
public:
    // Why an installer was not started; the text is the system's reason.
    class Refused : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    virtual ~InstallerLauncher() = default;

    // True where installers can be started at all (the deferred update check runs only there).
    virtual bool startsInstallers() const = 0;
    // Starts the held installer as an ordinary child with no arguments, for the person to
    // follow. Throws Refused when it did not start. The caller releases it afterwards.
    virtual void open(const HeldInstaller& installer) = 0;
    // Starts the held installer detached with silentArguments(logPath); nothing waits for it.
    // Throws Refused when it did not start.
    virtual void runSilently(const HeldInstaller& installer, const QString& logPath) = 0;

    // The switches of an unattended Inno Setup run: no start prompt, no wizard, no message
    // boxes, no restart of the computer, close and restart the applications holding files
    // (this one among them), and a log written to `logPath`.
    static QStringList silentArguments(const QString& logPath);
};

// The platform's launcher: QProcess on Windows; elsewhere one that refuses with "failed".
std::unique_ptr<InstallerLauncher> makeSystemInstallerLauncher();

// Records every start and answers as a test or a picture scripts it.
class RecordingInstallerLauncher final : public InstallerLauncher
{
public:
    struct Start
    {
        QString installer;
        QStringList arguments;
        bool detached = false;
    };

    bool installs = true;  // what startsInstallers() answers
    QString refusal;       // non-empty: every start throws Refused with this text
    QList<Start> starts;

    bool startsInstallers() const override { return installs; }
    void open(const HeldInstaller& installer) override { record({installer.path(), {}, false}); }
    void runSilently(const HeldInstaller& installer, const QString& logPath) override
    {
        record({installer.path(), silentArguments(logPath), true});
    }

private:
    void record(Start start)
    {
        starts.append(start);
        if (!refusal.isEmpty())
            throw Refused(refusal.toStdString());
    }
};
