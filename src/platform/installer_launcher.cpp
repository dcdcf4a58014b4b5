/*
 * Holds a downloaded installer open while it is checked and started, and starts it through
 * QProcess on Windows. A HeldInstaller comes first: its bytes are read until the count is 0, then
 * the same object, still open, goes to a launcher, which uses only its path. The build platform
 * decides both the way the file is held and the launcher that the factory returns. Failures leave
 * as exceptions: runtime_error from the file, Refused from a launcher.
 */
#include "platform/installer_launcher.h"

#if defined(Q_OS_WIN)
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QProcess>

#include <algorithm>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#if defined(Q_OS_WIN)

HeldInstaller::HeldInstaller(const QString& path) : m_path(path)
{
    // Shared for reading only: the loader's own open to start it is a read, while a write,
    // a rename or a delete by anyone fails until the handle is closed.
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    HANDLE handle = CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null, so the handle is stored only
    // after this test. The throw leaves the constructor, and the destructor does not run.
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("The installer cannot be opened (error " + std::to_string(GetLastError()) + ")");
    m_handle = handle;
}

HeldInstaller::~HeldInstaller()
{
    if (m_handle)
        CloseHandle(static_cast<HANDLE>(m_handle));
}

qint64 HeldInstaller::read(char* data, qint64 maxSize)
{
    DWORD got = 0;
    // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB: a maxSize of 3 GiB is cut
    // to 1073741824 bytes. A count below maxSize is therefore not the end of the file; only 0 is.
    const DWORD wanted = DWORD(std::min<qint64>(maxSize, qint64(1) << 30));
    if (!ReadFile(static_cast<HANDLE>(m_handle), data, wanted, &got, nullptr))
        throw std::runtime_error("The installer cannot be read (error " + std::to_string(GetLastError()) + ")");
    return qint64(got);
}

#else

HeldInstaller::HeldInstaller(const QString& path) : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw std::runtime_error(m_file.errorString().toStdString());
}

HeldInstaller::~HeldInstaller() = default;

qint64 HeldInstaller::read(char* data, qint64 maxSize)
{
    const qint64 got = m_file.read(data, maxSize);
    // QFile::read gives -1 on an error and 0 at the end, so only a negative count throws.
    if (got < 0)
        throw std::runtime_error(m_file.errorString().toStdString());
    return got;
}

#endif

QStringList InstallerLauncher::silentArguments(const QString& logPath)
{
    // The log path is joined on as it stands, making one list entry even when it contains spaces.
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

    void open(const HeldInstaller& installer) override
    {
        // Attached: the child belongs to this process until it ends; it deletes itself then.
        auto* process = new QProcess(QCoreApplication::instance());
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->setProgram(QDir::toNativeSeparators(installer.path()));
        process->start();
        // Blocks the calling thread for up to ten seconds, so that a failed start can be thrown to
        // the caller.
        if (!process->waitForStarted(10000)) {
            const QString reason = process->errorString();
            // A process that failed to start emits no finished signal, so the connection above
            // would not free it.
            process->deleteLater();
            throw Refused(reason.toStdString());
        }
    }

    void runSilently(const HeldInstaller& installer, const QString& logPath) override
    {
        // A local object is enough here: a detached child is not tied to the QProcess and outlives
        // it.
        QProcess process;
        process.setProgram(QDir::toNativeSeparators(installer.path()));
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
    void open(const HeldInstaller&) override { throw Refused("failed"); }
    void runSilently(const HeldInstaller&, const QString&) override { throw Refused("failed"); }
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
