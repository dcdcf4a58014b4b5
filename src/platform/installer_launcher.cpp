#include "platform/installer_launcher.h"

#if defined(Q_OS_WIN)
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#endif

QStringList InstallerLauncher::silentArguments(const QString& logPath)
{
    return {QStringLiteral("/SP-"),
            QStringLiteral("/VERYSILENT"),
            QStringLiteral("/SUPPRESSMSGBOXES"),
            QStringLiteral("/NORESTART"),
            QStringLiteral("/CLOSEAPPLICATIONS"),
            QStringLiteral("/RESTARTAPPLICATIONS"),
            QStringLiteral("/LOG=") + logPath};
}

namespace {

#if defined(Q_OS_WIN)

class WindowsInstallerLauncher final : public InstallerLauncher
{
public:
    bool startsInstallers() const override { return true; }

    void open(const QString& installer) override
    {
        // Attached: the child belongs to this process until it ends; it deletes itself then.
        auto* process = new QProcess(QCoreApplication::instance());
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->setProgram(QDir::toNativeSeparators(installer));
        process->start();
        if (!process->waitForStarted(10000)) {
            const QString reason = process->errorString();
            process->deleteLater();
            throw Refused(reason.toStdString());
        }
    }

    void runSilently(const QString& installer, const QString& logPath) override
    {
        QProcess process;
        process.setProgram(QDir::toNativeSeparators(installer));
        process.setArguments(silentArguments(QDir::toNativeSeparators(logPath)));
        if (!process.startDetached())
            throw Refused(process.errorString().toStdString());
    }
};

#else

// Installers of this product exist for Windows only: nothing is started here.
class RefusingInstallerLauncher final : public InstallerLauncher
{
public:
    bool startsInstallers() const override { return false; }
    void open(const QString&) override { throw Refused("failed"); }
    void runSilently(const QString&, const QString&) override { throw Refused("failed"); }
};

#endif

} // namespace

std::unique_ptr<InstallerLauncher> makeSystemInstallerLauncher()
{
#if defined(Q_OS_WIN)
    return std::make_unique<WindowsInstallerLauncher>();
#else
    return std::make_unique<RefusingInstallerLauncher>();
#endif
}
