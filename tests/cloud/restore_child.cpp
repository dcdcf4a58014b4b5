// A restore in a process of its own, for the tests that kill it on the way: it restores the
// backup payload it reads from its standard input into the store file it is given, through
// the product's restore (one transaction), and tells on its standard output how far it has read
// each time it waits for more ("read N": every byte before N has been parsed and handed on),
// then "restored" once the restore has committed, after which it waits for its input to close.
//
// Usage: korvanta_restore_child STORE_FILE DOCUMENTS_FOLDER
#include "cloud/backup_payload.h"
#include "data/sql_connection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>

#ifdef _WIN32
#include <io.h>
#define KORVANTA_READ _read
#else
#include <unistd.h>
#define KORVANTA_READ ::read
#endif

namespace {

// The standard input, unbuffered: each read hands on what the pipe holds, and says how much
// came before it first, since the reader asks for more only once it has used all it was given.
class WatchedInput final : public QIODevice
{
public:
    WatchedInput() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        std::printf("read %lld\n", static_cast<long long>(m_read));
        std::fflush(stdout);
        for (;;) {
            const auto got = KORVANTA_READ(0, data, static_cast<unsigned>(std::min<qint64>(maxSize, 1 << 20)));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return -1;
            m_read += got;
            return got;
        }
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_read = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvanta_restore_child STORE_FILE DOCUMENTS_FOLDER\n");
        return 2;
    }
    try {
        SqlConnection writer(QString::fromLocal8Bit(argv[1]), SqlConnection::Mode::ReadWrite);
        writer.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        BackupPayload::RestoreOptions options;
        options.documentsDirectory = QString::fromLocal8Bit(argv[2]);
        for (const SqlRow& row : writer.query(QStringLiteral("SELECT key, value FROM settings")))
            options.localSettings.insert(row.value(0).toText(), row.value(1).toText());
        WatchedInput input;
        BackupPayload::restore(writer, input, {}, options);
    } catch (const std::exception& e) {
        std::printf("failed %s\n", e.what());
        std::fflush(stdout);
        return 1;
    }
    std::printf("restored\n");
    std::fflush(stdout);
    // Killed here by the tests that want the restored store; an input that closes ends it.
    char rest[256];
    while (KORVANTA_READ(0, rest, sizeof rest) > 0) {
    }
    return 0;
}
