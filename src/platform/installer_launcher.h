#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <stdexcept>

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
    // Starts the installer as an ordinary child with no arguments, for the person to follow.
    // Throws Refused when it did not start.
    virtual void open(const QString& installer) = 0;
    // Starts the installer detached with silentArguments(logPath); nothing waits for it.
    // Throws Refused when it did not start.
    virtual void runSilently(const QString& installer, const QString& logPath) = 0;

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
    void open(const QString& installer) override { record({installer, {}, false}); }
    void runSilently(const QString& installer, const QString& logPath) override
    {
        record({installer, silentArguments(logPath), true});
    }

private:
    void record(Start start)
    {
        starts.append(start);
        if (!refusal.isEmpty())
            throw Refused(refusal.toStdString());
    }
};
