#pragma once

#include "platform/child_process.h"

#include <QtCore/QByteArrayList>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

// A temporary Android SDK whose platform-tools/adb is a copy of tests/support/fake_adb.cpp's
// program, answering from a scenario folder (see that file for the files it reads). The
// environment it gives names only that SDK, so nothing on the machine's own PATH is found.
class FakeAdbScenario
{
public:
    explicit FakeAdbScenario(const QString& fakeAdbProgram)
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("sdk/platform-tools"));
        root.mkpath(QStringLiteral("scenario"));
        m_ready = copyProgram(fakeAdbProgram, adbPath());
    }

    // Whether the fake was copied into place: false means the test's real part is missing.
    bool isReady() const { return m_ready; }
    QString root() const { return m_dir.path(); }
    QString sdkFolder() const { return m_dir.filePath(QStringLiteral("sdk")); }
    QString adbPath() const { return m_dir.filePath(QStringLiteral("sdk/platform-tools/adb")); }
    QString scenarioFolder() const { return m_dir.filePath(QStringLiteral("scenario")); }

    // A second copy in a folder of its own, for a PATH that names only it.
    QString installOnPath(const QString& fakeAdbProgram)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        const QString target = m_dir.filePath(QStringLiteral("bin/adb"));
        m_ready = m_ready && copyProgram(fakeAdbProgram, target);
        return m_dir.filePath(QStringLiteral("bin"));
    }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(QDir(scenarioFolder()).filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
    void remove(const QString& name) const { QFile::remove(QDir(scenarioFolder()).filePath(name)); }
    QByteArray read(const QString& name) const
    {
        QFile file(QDir(scenarioFolder()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void setVersion(int exitCode, const QByteArray& error = {}) const
    {
        write(QStringLiteral("version.exit"), QByteArray::number(exitCode));
        write(QStringLiteral("version.err"), error);
    }
    void setDevices(const QByteArray& text, int exitCode = 0, const QByteArray& error = {}) const
    {
        write(QStringLiteral("devices.out"), text);
        write(QStringLiteral("devices.exit"), QByteArray::number(exitCode));
        write(QStringLiteral("devices.err"), error);
    }
    void setShell(const QByteArray& output, int exitCode = 0, const QByteArray& error = {}, int waitMs = 0) const
    {
        write(QStringLiteral("shell.out"), output);
        write(QStringLiteral("shell.exit"), QByteArray::number(exitCode));
        write(QStringLiteral("shell.err"), error);
        if (waitMs > 0)
            write(QStringLiteral("shell.wait_ms"), QByteArray::number(waitMs));
        else
            remove(QStringLiteral("shell.wait_ms"));
    }

    // The arguments of the last shell call, each as the fake received it.
    QByteArrayList shellArguments() const { return splitArguments(read(QStringLiteral("shell.args"))); }
    // Every call, in order, as its argument lists.
    QList<QByteArrayList> calls() const
    {
        QList<QByteArrayList> list;
        for (const QByteArray& line : read(QStringLiteral("calls.log")).split('\x1e')) {
            if (!line.isEmpty())
                list.append(splitArguments(line));
        }
        return list;
    }

    // ANDROID_HOME names the SDK; nothing else is set, PATH included.
    EnvironmentLookup environment() const
    {
        const QString sdk = sdkFolder();
        return [sdk](const QString& name) { return name == QLatin1String("ANDROID_HOME") ? sdk : QString(); };
    }

private:
    bool copyProgram(const QString& from, const QString& to)
    {
        QFile::remove(to);
        if (!QFile::copy(from, to))
            return false;
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile scenario(QFileInfo(to).dir().filePath(QStringLiteral("fake-adb-scenario")));
        if (!scenario.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        scenario.write(QFile::encodeName(scenarioFolder()));
        return true;
    }
    static QByteArrayList splitArguments(const QByteArray& bytes)
    {
        QByteArrayList list = bytes.split('\0');
        if (!list.isEmpty() && list.last().isEmpty())
            list.removeLast();
        return list;
    }

    QTemporaryDir m_dir;
    bool m_ready = false;
};
