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
