/*
 * Runs a cupsd of the tests' own in a temporary folder, so printing can be checked without a real
 * printer or the system's scheduler. Starting it writes the folder tree, configuration and a shell
 * backend, then points CUPS_SERVER at the private socket for this process. Queues are managed
 * through the CUPS command line tools on that same socket. A printed job passes through cupsd to
 * the backend, which leaves its data and details as files named after the job id. The wait methods
 * watch that folder and read the files back. One instance is shared until it is stopped, and its
 * captures accumulate meanwhile.
 */
#include "support/cups_scheduler.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Created on first use and owned here. Unless stopShared() empties it, the scheduler is destroyed
// only at process exit, after main has returned.
std::unique_ptr<PrivateCupsScheduler>& sharedInstance()
{
    static std::unique_ptr<PrivateCupsScheduler> instance;
    return instance;
}

// A short write counts as a failure. Leaving the permissions out keeps the mode the system gives a
// new file, so only the backend script asks for its own.
bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return false;
    file.close();
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}

const QFile::Permissions kOpenFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

QString capturesOf(const QString& root)
{
    return root + QStringLiteral("/captures");
}

} // namespace

// The error text is set only on failure, and the caller may pass null. A failed start is not
// remembered: the half-started scheduler is destroyed on return and the next call tries again.
PrivateCupsScheduler* PrivateCupsScheduler::shared(QString* error)
{
    std::unique_ptr<PrivateCupsScheduler>& instance = sharedInstance();
    if (!instance) {
        std::unique_ptr<PrivateCupsScheduler> scheduler(new PrivateCupsScheduler);
        // start() writes through its pointer without a null check, so it gets a local string here.
        QString reason;
        if (!scheduler->start(&reason)) {
            if (error)
                *error = reason;
            return nullptr;
        }
        instance = std::move(scheduler);
    }
    return instance.get();
}

void PrivateCupsScheduler::stopShared()
{
    sharedInstance().reset();
}

// The body runs before the members are destroyed, so cupsd is asked to stop while its folder is
// still held. It has 10 seconds to end its own children and close down before it is killed.
PrivateCupsScheduler::~PrivateCupsScheduler()
{
    if (m_cupsd && m_cupsd->state() != QProcess::NotRunning) {
        m_cupsd->terminate();  // SIGTERM to cupsd's own pid
        if (!m_cupsd->waitForFinished(10000))
            m_cupsd->kill();
    }
}

// The one source for this path: the Listen line, CUPS_SERVER and the readiness check must agree on
// it. Because it begins with a slash, CUPS clients take it as a local socket, not a host name.
QString PrivateCupsScheduler::socketPath() const
{
    return m_root.path() + QStringLiteral("/cups.sock");
}

// Each failure fills the error, which must not be null here. The death signal set on the child is
// tied to the thread that starts it, so call this from a thread that lasts as long as the tests;
// otherwise cupsd gets SIGTERM when that thread ends.
bool PrivateCupsScheduler::start(QString* error)
{
    // KORVANTA_CUPSD names another scheduler program (a CI run can point it at nothing to see
    // the printing tests go red).
    const QString configured = qEnvironmentVariable("KORVANTA_CUPSD");
    const QString cupsd = configured.isEmpty() ? QStringLiteral("/usr/sbin/cupsd") : configured;
    if (!QFile::exists(cupsd)) {
        *error = QStringLiteral("%1 is not installed").arg(cupsd);
        return false;
    }
    if (!m_root.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = m_root.path();
    const bool asRoot = ::geteuid() == 0;
    QDir dir(root);
    for (const char* sub : {"etc", "etc/ppd", "etc/ssl", "state", "state/certs", "cache", "spool", "spool/tmp", "log",
                            "bin", "bin/backend", "captures"})
        dir.mkpath(QString::fromLatin1(sub));
    // Under root cupsd runs backends as lp: it must reach the backend and write the captures.
    QFile::setPermissions(root, kOpenFolder);
    QFile::setPermissions(root + QStringLiteral("/bin"), kOpenFolder);
    QFile::setPermissions(root + QStringLiteral("/bin/backend"), kOpenFolder);
    // Writable for everyone because the backend may run under another user than the one that owns
    // the folder.
    QFile::setPermissions(capturesOf(root), kOpenFolder | QFile::WriteGroup | QFile::WriteOther);

    // The packaged programs, linked; the backend folder is ours with the capture backend.
    for (const char* sub : {"daemon", "notifier", "filter", "cgi-bin", "monitor", "driver"}) {
        const QString packaged = QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(sub);
        // Installations differ in which of these folders they have; the check avoids links that
        // lead nowhere.
        if (QFileInfo::exists(packaged))
            QFile::link(packaged, root + QStringLiteral("/bin/") + QString::fromLatin1(sub));
    }
    const QString captures = capturesOf(root);
    // Called without arguments, a backend has to list its devices; otherwise it gets job id, user,
    // title, copies, options and perhaps a file, with the data on standard input if there is no
    // file. The data goes to a .part file that is renamed last. Job 7 is thus complete, title,
    // options and queue included, once 7.pdf exists, and the wait methods depend on that order.
    const QByteArray backend =
        "#!/bin/sh\n"
        "# capture backend: keeps each job's bytes, title and options under its id\n"
        "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
        "dir='" + captures.toUtf8() + "'\n"
        "printf '%s' \"$3\" > \"$dir/$1.title\"\n"
        "printf '%s' \"$5\" > \"$dir/$1.options\"\n"
        "printf '%s' \"$PRINTER\" > \"$dir/$1.queue\"\n"
        "if [ -n \"$6\" ]; then cat \"$6\" > \"$dir/$1.part\"; else cat > \"$dir/$1.part\"; fi\n"
        "mv \"$dir/$1.part\" \"$dir/$1.pdf\"\n"
        "exit 0\n";
    if (!writeFile(root + QStringLiteral("/bin/backend/capture"), backend,
                   kOpenFolder)) {
        *error = QStringLiteral("could not write the capture backend");
        return false;
    }
    // Only root can switch to another user. Started by an ordinary user, cupsd keeps running as
    // that user and these lines are left out.
    const QByteArray user = asRoot ? "User lp\nGroup lp\nSystemGroup root\n" : QByteArray();
    const QByteArray files = "ServerRoot " + (root + "/etc").toUtf8() + "\n"
        "StateDir " + (root + "/state").toUtf8() + "\n"
        "CacheDir " + (root + "/cache").toUtf8() + "\n"
        "RequestRoot " + (root + "/spool").toUtf8() + "\n"
        "TempDir " + (root + "/spool/tmp").toUtf8() + "\n"
        "ServerBin " + (root + "/bin").toUtf8() + "\n"
        "DataDir /usr/share/cups\n"
        "ErrorLog " + (root + "/log/error_log").toUtf8() + "\n"
        "AccessLog " + (root + "/log/access_log").toUtf8() + "\n"
        "PageLog " + (root + "/log/page_log").toUtf8() + "\n"
        "Printcap " + (root + "/printcap").toUtf8() + "\n"
        "Sandboxing Relaxed\n"
        "FileDevice No\n" + user;
    // Listens on the socket alone, so no network port can clash with a scheduler already running
    // on the machine. The open policy lets lpadmin and the other tools work without a password
    // prompt. Job files are not preserved, so the captures are what remains of a job.
    const QByteArray conf = "Listen " + socketPath().toUtf8() + "\n"
        "LogLevel info\n"
        "Browsing No\n"
        "WebInterface No\n"
        "DefaultAuthType None\n"
        "PreserveJobFiles No\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n";
    const QString filesPath = root + QStringLiteral("/etc/cups-files.conf");
    const QString confPath = root + QStringLiteral("/etc/cupsd.conf");
    if (!writeFile(filesPath, files) || !writeFile(confPath, conf)) {
        *error = QStringLiteral("could not write the scheduler's configuration");
        return false;
    }

    // Set for the whole test process, so code under test that prints through CUPS reaches this
    // scheduler. It has to happen before that code first looks for a server.
    qputenv("CUPS_SERVER", socketPath().toUtf8());
    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test binary that crashes takes its scheduler with it.
    m_cupsd->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // With -f cupsd stays in the foreground, so the process held here is the scheduler itself.
    // Without it the started process would fork and exit, and both the state check and terminate()
    // would miss the real one.
    m_cupsd->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), confPath, QStringLiteral("-s"), filesPath});
    if (!m_cupsd->waitForStarted(10000)) {
        *error = QStringLiteral("cupsd did not start");
        return false;
    }
    // Ready once its socket exists: watch the folder for it rather than a clock.
    QFileSystemWatcher watcher({root});
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (QFileInfo::exists(socketPath()))
            loop.quit();
    });
    // If cupsd exits early, for instance over its configuration, the wait ends at once and not
    // after the full 20 seconds.
    QObject::connect(m_cupsd.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Checked after the watcher is in place: a socket that appeared earlier is seen here, and a
    // later one raises a folder change. The loop is not entered when the socket is there already,
    // as no further change might come.
    if (!QFileInfo::exists(socketPath())) {
        deadline.start(20000);
        loop.exec();
    }
    // The loop can end through the socket, an exit or the deadline, so the outcome is read afresh.
    // The state counts too, since a socket file can outlast the process that made it.
    if (!QFileInfo::exists(socketPath()) || m_cupsd->state() != QProcess::Running) {
        QFile log(root + QStringLiteral("/log/error_log"));
        const QByteArray text = log.open(QIODevice::ReadOnly) ? log.readAll().right(2000) : QByteArray();
        *error = QStringLiteral("cupsd did not open its socket: ") + QString::fromUtf8(text);
        return false;
    }
    return true;
}

// Blocks for up to 20 seconds. A tool that is not installed, runs too long or returns a nonzero
// code gives false, with its error output in the log.
bool PrivateCupsScheduler::runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "failed:"
                             << process.readAllStandardError();
        return false;
    }
    return true;
}

bool PrivateCupsScheduler::lpadmin(const QStringList& arguments)
{
    return runTool(QStringLiteral("lpadmin"), arguments);
}

// The -E must follow -p, where it enables the queue and lets it accept jobs; before it, lpadmin
// reads it as a request for encryption. The capture scheme in the device address selects the
// backend script of that name.
bool PrivateCupsScheduler::addQueue(const QString& name, const QString& description)
{
    return lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("capture:/") + name, QStringLiteral("-D"), description});
}

bool PrivateCupsScheduler::setDescription(const QString& name, const QString& description)
{
    return lpadmin({QStringLiteral("-p"), name, QStringLiteral("-D"), description});
}

bool PrivateCupsScheduler::removeQueue(const QString& name)
{
    return lpadmin({QStringLiteral("-x"), name});
}

bool PrivateCupsScheduler::setDefault(const QString& name)
{
    return lpadmin({QStringLiteral("-d"), name});
}

// A stopped queue still accepts jobs but holds them, so nothing is captured until startQueue()
// releases them.
bool PrivateCupsScheduler::stopQueue(const QString& name)
{
    return runTool(QStringLiteral("cupsdisable"), {name});
}

bool PrivateCupsScheduler::startQueue(const QString& name)
{
    return runTool(QStringLiteral("cupsenable"), {name});
}

// Needs a running Qt application, because it turns an event loop while waiting. A job captured
// earlier is returned at once; after the timeout the result is empty.
std::optional<PrivateCupsScheduler::CapturedJob> PrivateCupsScheduler::waitForJob(int jobId, int timeoutMs)
{
    const QString dir = capturesOf(m_root.path());
    const QString pdf = dir + QStringLiteral("/%1.pdf").arg(jobId);
    QFileSystemWatcher watcher({dir});
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (QFile::exists(pdf))
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (!QFile::exists(pdf)) {
        deadline.start(timeoutMs);
        loop.exec();
    }
    if (!QFile::exists(pdf))
        return std::nullopt;
    // A file that cannot be opened reads as empty and does not fail the job.
    const auto read = [&](const QString& suffix) {
        QFile file(dir + QStringLiteral("/%1.").arg(jobId) + suffix);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    return CapturedJob{jobId, QString::fromUtf8(read(QStringLiteral("title"))),
                       QString::fromUtf8(read(QStringLiteral("options"))), read(QStringLiteral("pdf")),
                       QString::fromUtf8(read(QStringLiteral("queue")))};
}

// For jobs whose id the test does not know. Captures of earlier tests still count, and of several
// equal titles the lowest id wins, so a test should print under a title of its own.
std::optional<PrivateCupsScheduler::CapturedJob> PrivateCupsScheduler::waitForTitle(const QString& title, int timeoutMs)
{
    const auto find = [&]() -> std::optional<CapturedJob> {
        for (const CapturedJob& job : capturedJobs())
            if (job.title == title)
                return job;
        return std::nullopt;
    };
    std::optional<CapturedJob> found = find();
    if (found)
        return found;
    QFileSystemWatcher watcher({capturesOf(m_root.path())});
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        found = find();
        if (found)
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    loop.exec();
    // The last search covers a job that landed between the first search and the start of the
    // watcher, with no folder change after it.
    return found ? found : find();
}

QList<PrivateCupsScheduler::CapturedJob> PrivateCupsScheduler::capturedJobs() const
{
    QList<CapturedJob> jobs;
    const QDir dir(capturesOf(m_root.path()));
    QList<int> ids;
    // Only finished jobs match, as data still being written ends in .part. The id is the text
    // before the first dot, so 12.pdf gives 12.
    for (const QString& file : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        ids.append(file.section(QLatin1Char('.'), 0, 0).toInt());
    // Sorted as numbers, because by name 10.pdf would come before 9.pdf.
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        const auto read = [&](const QString& suffix) {
            QFile file(dir.filePath(QStringLiteral("%1.").arg(id) + suffix));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        jobs.append({id, QString::fromUtf8(read(QStringLiteral("title"))), QString::fromUtf8(read(QStringLiteral("options"))),
                     read(QStringLiteral("pdf")), QString::fromUtf8(read(QStringLiteral("queue")))});
    }
    return jobs;
}
