// korvanta_backend: the stand-in vendor backend. Listens on 127.0.0.1 on a free port and prints
// that port as its first line. Options: --token <t> (the token tracking and WhatsApp requests
// must carry), --control (the test routes under /__control/), --data <folder> (its store in
// SQLite there; in memory otherwise), --max-body-bytes <n>.
#include "standin_server.h"
#include "standin_store.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtNetwork/QHostAddress>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <QtCore/QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace {

int gTerminationPipe[2] = {-1, -1};

void onTermination(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gTerminationPipe[1], &byte, 1);
}

// SIGTERM (how tests stop the stand-in) ends the event loop, so that the snapshots of a store in
// memory are removed with it.
void quitOnTermination(QCoreApplication& app)
{
    if (::pipe(gTerminationPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(gTerminationPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace
#endif

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvanta_backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The stand-in Korvanta vendor backend on loopback."));
    parser.addHelpOption();
    const QCommandLineOption token(QStringLiteral("token"), QStringLiteral("The token tracking and WhatsApp must carry."),
                                   QStringLiteral("token"));
    const QCommandLineOption control(QStringLiteral("control"), QStringLiteral("Serve the test routes under /__control/."));
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Keep the store in SQLite in this folder."),
                                  QStringLiteral("folder"));
    const QCommandLineOption maxBody(QStringLiteral("max-body-bytes"), QStringLiteral("Refuse request bodies this large."),
                                     QStringLiteral("bytes"));
    parser.addOptions({token, control, data, maxBody});
    parser.process(app);

    StandinServer::Options options;
    options.token = parser.value(token).trimmed().toStdString();
    options.control = parser.isSet(control);
    if (parser.isSet(maxBody)) {
        bool valid = false;
        options.maxBodyBytes = parser.value(maxBody).toLongLong(&valid);
        if (!valid || options.maxBodyBytes <= 0) {
            std::fputs("korvanta_backend: --max-body-bytes needs a positive number\n", stderr);
            return 2;
        }
    }

    StandinStore store;
    QString error;
    if (!store.open(parser.value(data), &error)) {
        std::fprintf(stderr, "korvanta_backend: %s\n", qPrintable(error));
        return 1;
    }
#ifdef Q_OS_UNIX
    quitOnTermination(app);
#endif
    StandinServer server(options, store);
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    if (port == 0) {
        std::fputs("korvanta_backend: cannot listen on 127.0.0.1\n", stderr);
        return 1;
    }
    std::printf("%u\n", unsigned(port));
    std::fflush(stdout);
    return app.exec();
}
