#pragma once

#include "support/required_part.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <exception>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QProcess;

// The stand-in vendor backend (korvanta_backend --control) as a child process of the test
// binary: started on first use from the path CMake gives (KORVANTA_BACKEND names another
// program), reset by each test, stopped by its pid when the binary's tests end. Every call
// below awaits the stand-in's answer on the event loop; nothing sleeps.
class StandinBackend
{
public:
    struct LoggedRequest
    {
        QString method;
        QString path;
        QString query;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;  // exactly as sent, so member order can be checked
        QByteArray header(const QByteArray& name) const;  // case-insensitive; empty when absent
        nlohmann::ordered_json json() const;              // the body parsed (discarded when not JSON)
    };
    struct RawReply
    {
        int status = 0;
        QByteArray contentType;
        QByteArray body;
        nlohmann::ordered_json json() const;
    };

    // The one stand-in of this process; null when it could not start, with the reason.
    static StandinBackend* shared(QString* error = nullptr);
    static void stopShared();
    // A stand-in of the caller's own with these options (a test of the options themselves);
    // stopped by its pid when the result goes.
    static std::unique_ptr<StandinBackend> launch(const QStringList& arguments, QString* error);
    ~StandinBackend();

    quint16 port() const { return m_port; }
    QString origin() const;       // http://127.0.0.1:<port>
    QString baseAddress() const;  // the tracking service address, the base of every other

    // Forgets configuration, scripts, the request log and options set since start-up.
    bool reset();
    // The object GET ?service=app_config serves, as it stands (bare or under `config`).
    bool setAppConfig(const nlohmann::ordered_json& served);
    // The next reply to a service and action (`action` "" for a GET): members `service`,
    // `action`, `status`, one of `body` (JSON), `text`, `base64` or `html`, `contentType`, `delayMs`,
    // `drop`, `truncate` and `times` (how many requests it answers, 1 by default).
    bool script(const nlohmann::ordered_json& script);
    // Server options until the next reset: `token`, `maxBodyBytes`.
    bool setOptions(const nlohmann::ordered_json& options);
    // Every request to /api/ since the last reset, oldest first; with `service`, only those
    // whose query names it.
    QList<LoggedRequest> requests(const QString& service = QString());

    // One raw request to /api/ with this query, Content-Type and body (a POST, or a GET when
    // `body` is null), for the checks of the request form.
    RawReply send(const QString& query, const QByteArray& contentType, const std::optional<QByteArray>& body);
    // Any request to any path of the stand-in.
    RawReply exchange(const QByteArray& method, const QString& pathAndQuery, const QByteArray& contentType,
                      const std::optional<QByteArray>& body);

private:
    StandinBackend();
    bool start(const QStringList& arguments, QString* error);
    RawReply control(const QByteArray& method, const QString& route, const QByteArray& body);

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QNetworkAccessManager> m_network;
    quint16 m_port = 0;
};

// A test that talks to the stand-in: it is reset before every test; a stand-in that does not
// start fails the test under CI and skips it elsewhere.
class StandinBackendTest : public ::testing::Test
{
protected:
    void SetUp() override;
    StandinBackend& backend() { return *m_backend; }

private:
    StandinBackend* m_backend = nullptr;
};

namespace korvanta_test {

template <typename T>
QCoro::Task<std::optional<T>> catchingTask(QCoro::Task<T> task, std::exception_ptr& error)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    co_return std::nullopt;
}

} // namespace korvanta_test

// Waits for the task on the event loop and gives its value, or throws what it threw here
// (QCoro's own waitFor never returns from a task that throws).
template <typename T>
T waitForReply(QCoro::Task<T>&& task)
{
    std::exception_ptr error;
    std::optional<T> result = QCoro::waitFor(korvanta_test::catchingTask(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

// Points `backend` at the shared stand-in, reset for this test. A stand-in that does not start
// fails the test under CI and skips it elsewhere; that and a failed reset return from the
// calling function, as an ASSERT does.
#define KORVANTA_RESET_STANDIN(backend)                                                          \
    do {                                                                                         \
        QString standinError;                                                                    \
        (backend) = StandinBackend::shared(&standinError);                                       \
        if (!(backend))                                                                          \
            KORVANTA_REAL_PART_MISSING("the stand-in backend did not start: " << standinError.toStdString()); \
        ASSERT_TRUE((backend)->reset());                                                         \
    } while (false)
