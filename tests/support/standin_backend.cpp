/*
 * Runs a backend program as a child process and lets tests talk to it over HTTP on the loopback
 * address. start() must succeed first, since it learns the port from the program's output and
 * creates the network manager that exchanges use. Paths under /api/ carry a test's own requests,
 * while those under /__control/ set what is served or read back the request log. One instance is
 * shared by the test binary until its tests have run; launch() gives a separate one owned by its
 * caller.
 */
#include "support/standin_backend.h"

#include "support/required_part.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <csignal>
#include <sys/prctl.h>

#ifndef KORVANTA_BACKEND_PATH
#define KORVANTA_BACKEND_PATH ""
#endif

namespace {

std::unique_ptr<StandinBackend>& sharedInstance()
{
    static std::unique_ptr<StandinBackend> instance;
    return instance;
}

// Stops the stand-in once every test of the binary has run.
class StandinShutdown final : public ::testing::Environment
{
public:
    void TearDown() override { StandinBackend::stopShared(); }
};
// GoogleTest takes ownership of the environment; registering it from a static initialiser puts it
// in place before RUN_ALL_TESTS().
const auto* const kShutdown = ::testing::AddGlobalTestEnvironment(new StandinShutdown);

QCoro::Task<StandinBackend::RawReply> await(QNetworkReply* reply)
{
    // Failed requests come back as a result too: without an HTTP answer the status attribute is
    // empty and `status` becomes 0.
    co_await reply;
    StandinBackend::RawReply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.body = reply->readAll();
    reply->deleteLater();
    co_return result;
}

} // namespace

QByteArray StandinBackend::LoggedRequest::header(const QByteArray& name) const
{
    // Names are compared without case and the first match wins; a missing header and an empty one
    // both give an empty value.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

nlohmann::ordered_json StandinBackend::LoggedRequest::json() const
{
    // Parses without exceptions: a body that is not JSON gives a discarded value, for which
    // is_object() is false.
    return nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
}

nlohmann::ordered_json StandinBackend::RawReply::json() const
{
    return nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
}

StandinBackend* StandinBackend::shared(QString* error)
{
    std::unique_ptr<StandinBackend>& instance = sharedInstance();
    // A failed launch leaves the instance null, so the next call tries again; `error` is written
    // only on failure.
    if (!instance) {
        instance = launch({QStringLiteral("--control")}, error);
    }
    return instance.get();
}

std::unique_ptr<StandinBackend> StandinBackend::launch(const QStringList& arguments, QString* error)
{
    std::unique_ptr<StandinBackend> backend(new StandinBackend);
    QString reason;
    // On failure the half-started backend is destroyed on return, which also stops a program that
    // ran but printed no port.
    if (!backend->start(arguments, &reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    return backend;
}

void StandinBackend::stopShared()
{
    sharedInstance().reset();
}

StandinBackend::StandinBackend() = default;

StandinBackend::~StandinBackend()
{
    m_network.reset();
    // kill() follows only if the program has not ended within 10 seconds of the SIGTERM. There is
    // no process when start() found no program.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();  // SIGTERM to the stand-in's own pid
        if (!m_process->waitForFinished(10000))
            m_process->kill();
    }
}

bool StandinBackend::start(const QStringList& arguments, QString* error)
{
    const QString configured = qEnvironmentVariable("KORVANTA_BACKEND");
    const QString program = configured.isEmpty() ? QStringLiteral(KORVANTA_BACKEND_PATH) : configured;
    if (program.isEmpty() || !QFile::exists(program)) {
        *error = QStringLiteral("the stand-in backend %1 is not built").arg(program);
        return false;
    }
    m_process = std::make_unique<QProcess>();
    // Standard error goes to the test's output; standard output stays piped, since the port is
    // read from it.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test binary that crashes takes its stand-in with it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process->start(program, arguments);
    if (!m_process->waitForStarted(10000)) {
        *error = QStringLiteral("%1 did not start").arg(program);
        return false;
    }
    // The first line is the port; wait on the pipe, not on a clock.
    const QDeadlineTimer deadline(20000);
    // One read may bring only part of the line, hence the loop. It also ends when the program
    // exits or 20 seconds have passed; the port check below then decides.
    while (!m_process->canReadLine() && m_process->state() == QProcess::Running && !deadline.hasExpired())
        m_process->waitForReadyRead(int(deadline.remainingTime()));
    bool valid = false;
    const uint port = m_process->readLine().trimmed().toUInt(&valid);
    // Checked before the narrowing to quint16, where 65537 would turn into 1.
    if (!valid || port == 0 || port > 65535) {
        *error = QStringLiteral("%1 printed no port").arg(program);
        return false;
    }
    m_port = quint16(port);
    m_network = std::make_unique<QNetworkAccessManager>();
    return true;
}

QString StandinBackend::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString StandinBackend::baseAddress() const
{
    return origin() + QStringLiteral("/api/?service=tracking");
}

StandinBackend::RawReply StandinBackend::exchange(const QByteArray& method, const QString& pathAndQuery,
                                                  const QByteArray& contentType, const std::optional<QByteArray>& body)
{
    QNetworkRequest request(QUrl(origin() + pathAndQuery));
    if (!contentType.isEmpty())
        request.setRawHeader("Content-Type", contentType);
    // A body given with GET is dropped; other methods send an empty one when none is given.
    QNetworkReply* reply = method == "GET" ? m_network->get(request)
                                           : m_network->sendCustomRequest(request, method, body.value_or(QByteArray()));
    // Runs an event loop until the reply is complete, so the caller waits while timers and other
    // events of this thread go on.
    return QCoro::waitFor(await(reply));
}

StandinBackend::RawReply StandinBackend::control(const QByteArray& method, const QString& route, const QByteArray& body)
{
    RawReply reply = exchange(method, QStringLiteral("/__control/") + route, "application/json", body);
    // Adds a failure without ending the test; the reply is still returned so that callers can look
    // at its status.
    if (reply.status != 200)
        ADD_FAILURE() << "stand-in control " << route.toStdString() << " failed: " << reply.status << " "
                      << reply.body.toStdString();
    return reply;
}

bool StandinBackend::reset()
{
    return control("POST", QStringLiteral("reset"), "{}").status == 200;
}

bool StandinBackend::setAppConfig(const nlohmann::ordered_json& served)
{
    return control("POST", QStringLiteral("app_config"), QByteArray::fromStdString(served.dump())).status == 200;
}

bool StandinBackend::script(const nlohmann::ordered_json& script)
{
    return control("POST", QStringLiteral("script"), QByteArray::fromStdString(script.dump())).status == 200;
}

bool StandinBackend::setOptions(const nlohmann::ordered_json& options)
{
    return control("POST", QStringLiteral("options"), QByteArray::fromStdString(options.dump())).status == 200;
}

QList<StandinBackend::LoggedRequest> StandinBackend::requests(const QString& service)
{
    const RawReply reply = control("GET", QStringLiteral("requests"), QByteArray());
    QList<LoggedRequest> list;
    const nlohmann::ordered_json parsed = reply.json();
    if (!parsed.is_object() || !parsed.contains("requests"))
        return list;
    for (const nlohmann::ordered_json& entry : parsed.at("requests")) {
        LoggedRequest logged;
        logged.method = QString::fromStdString(entry.value("method", std::string()));
        logged.path = QString::fromStdString(entry.value("path", std::string()));
        logged.query = QString::fromStdString(entry.value("query", std::string()));
        for (const nlohmann::ordered_json& header : entry.at("headers"))
            logged.headers.append({QByteArray::fromStdString(header.at(0).get<std::string>()),
                                   QByteArray::fromStdString(header.at(1).get<std::string>())});
        // The body travels as base64 so that bytes which are not valid UTF-8 survive the JSON.
        logged.body = QByteArray::fromBase64(QByteArray::fromStdString(entry.value("bodyBase64", std::string())));
        // Whole query parts are compared, so asking for `track` does not match `service=tracking`;
        // an empty `service` keeps every request.
        if (!service.isEmpty() && !logged.query.split(u'&').contains(QStringLiteral("service=") + service))
            continue;
        list.append(logged);
    }
    return list;
}

StandinBackend::RawReply StandinBackend::send(const QString& query, const QByteArray& contentType,
                                              const std::optional<QByteArray>& body)
{
    // The presence of a body picks the method, not its content: an empty QByteArray is still a
    // POST, nullopt a GET.
    return exchange(body ? "POST" : "GET", QStringLiteral("/api/?") + query, contentType, body);
}

void StandinBackendTest::SetUp()
{
    KORVANTA_RESET_STANDIN(m_backend);
}
