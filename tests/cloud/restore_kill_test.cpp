// A restore killed with SIGKILL on its way leaves the store with its old content or with the
// new, nothing between: the restore runs in a child process of its own (restore_child.cpp), fed
// the payload through a pipe, and is killed once it has read (and parsed) a given share of it,
// with every row and file up to there handed to the restore; the test then opens the store.
#include "cloud/backup_payload.h"
#include "data/app_database.h"
#include "data/schema.h"
#include "data/sql_connection.h"
#include "support/named_case.h"
#include "support/records.h"
#include "support/required_part.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include <functional>
#include <string>

namespace {

struct KillCase : NamedCase
{
    // Where the child is stopped: the number of payload bytes it has read when it is killed,
    // or -1 for "the whole payload, killed after it said the restore committed".
    std::function<qsizetype(const QByteArray& payload)> cut;
    bool restored;  // the store holds the new content afterwards
    int photosOnDisk;  // restored photo files present after the kill, -1: not checked
};

class RestoreKilled : public TempFolderTest, public ::testing::WithParamInterface<KillCase>
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        payload = sourcePayload();
        store = oldStore();
        QDir().mkpath(documents());
    }

    QString documents() const { return path(QStringLiteral("documents")); }

    // Another installation's payload: 3,000 tickets, two of them with a photo each, its settings.
    QByteArray sourcePayload()
    {
        AppDatabase::resetForTests(path(QStringLiteral("source/db")));
        AppDatabase& source = AppDatabase::instance();
        const QString images = path(QStringLiteral("source/documents/device_images"));
        QDir().mkpath(images);
        QStringList photos;
        for (int i = 0; i < 2; ++i) {
            photos << images + QStringLiteral("/photo_%1.jpg").arg(i);
            QFile file(photos.last());
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(64 * 1024, char('a' + i)));
        }
        SqlTransaction transaction(source.database());
        for (int i = 0; i < 3000; ++i) {
            DeviceModel ticket = records::ticket(QStringLiteral("4%1").arg(i, 7, 10, QLatin1Char('0')));
            ticket.customerName = QStringLiteral("Customer %1 of the other installation").arg(i);
            if (i == 2000 || i == 2999)
                ticket.imagePaths = {photos[i == 2000 ? 0 : 1]};
            source.tickets().insertDevice(ticket);
        }
        transaction.commit();
        source.saveSetting(QStringLiteral("workshopName"), QStringLiteral("The other workshop"));
        BackupPayload::MediaRules rules;
        rules.isManagedDeviceImage = [](const QString& p) { return QFileInfo(p).dir().dirName() == u"device_images"; };
        rules.isManagedWorkshopLogo = [](const QString&) { return false; };
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        BackupPayload::write(source, buffer, rules, BackupPayload::WriteOptions());
        AppDatabase::resetForTests(path(QStringLiteral("idle")));
        return buffer.data();
    }

    // This installation: a few rows and settings of its own. Returns the store file, closed.
    QString oldStore()
    {
        AppDatabase::resetForTests(path(QStringLiteral("target/db")));
        AppDatabase& target = AppDatabase::instance();
        target.tickets().insertDevice(records::ticket(QStringLiteral("10000001")));
        target.tickets().insertDevice(records::ticket(QStringLiteral("10000002")));
        target.saveSetting(QStringLiteral("workshopName"), QStringLiteral("This workshop"));
        target.saveSetting(QStringLiteral("selectedDesktopPrinterName"), QStringLiteral("Counter printer"));
        const QString file = target.database().path();
        AppDatabase::resetForTests(path(QStringLiteral("idle")));
        return file;
    }

    // Every row of every table of a store file, as text (the settings by key: a restore writes
    // them in no particular order).
    static std::string contentOf(const QString& file)
    {
        SqlConnection db(file, SqlConnection::Mode::ReadWrite);
        std::string all;
        for (const QString& table : Schema::tableNames()) {
            SqlStatement st(db, QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                    .arg(table, table == u"settings" ? QStringLiteral("key") : QStringLiteral("rowid")));
            all += table.toStdString() + ":\n";
            while (st.step()) {
                for (int i = 0; i < st.columnCount(); ++i)
                    all += std::string(st.columnUtf8(i)) + "|";
                all += "\n";
            }
        }
        return all;
    }

    // The store as the restore leaves it when nothing stops it: the same payload restored here,
    // on a copy of the old store, with the same documents folder.
    std::string restoredContent()
    {
        const QString copy = path(QStringLiteral("reference/korvanta.db"));
        QDir().mkpath(QFileInfo(copy).absolutePath());
        EXPECT_TRUE(QFile::copy(store, copy));
        {
            SqlConnection writer(copy, SqlConnection::Mode::ReadWrite);
            BackupPayload::RestoreOptions options;
            options.documentsDirectory = documents();
            for (const SqlRow& row : writer.query(QStringLiteral("SELECT key, value FROM settings")))
                options.localSettings.insert(row.value(0).toText(), row.value(1).toText());
            QBuffer text(&payload);
            text.open(QIODevice::ReadOnly);
            BackupPayload::restore(writer, text, {}, options);
        }
        return contentOf(copy);
    }

    // Reads the child's lines until one equals `wanted`; false when it ends first or says it
    // failed.
    static bool awaitLine(QProcess& child, const QByteArray& wanted, QByteArray& last)
    {
        for (;;) {
            while (!child.canReadLine()) {
                if (!child.waitForReadyRead(60000))
                    return false;
            }
            last = child.readLine().trimmed();
            if (last == wanted)
                return true;
            if (last.startsWith("failed"))
                return false;
        }
    }

    QByteArray payload;
    QString store;
};

TEST_P(RestoreKilled, LeavesTheOldContentOrTheNewNothingBetween)
{
    const std::string before = contentOf(store);
    const std::string after = restoredContent();
    ASSERT_NE(before, after);
    // The reference restore wrote the photos; the child must write its own.
    QDir(documents() + QStringLiteral("/device_images")).removeRecursively();

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(KORVANTA_RESTORE_CHILD), {store, documents()});
    if (!child.waitForStarted(20000)) {
        KORVANTA_REAL_PART_MISSING("the restore child did not start: " << child.errorString().toStdString());
    }

    const qsizetype cut = GetParam().cut(payload);
    QByteArray last;
    if (cut < 0) {
        child.write(payload);
        child.closeWriteChannel();
        ASSERT_TRUE(awaitLine(child, "restored", last)) << last.toStdString();
    } else {
        ASSERT_GT(cut, 0);
        ASSERT_LT(cut, payload.size());
        child.write(payload.left(cut));
        ASSERT_TRUE(child.waitForBytesWritten(60000));
        ASSERT_TRUE(awaitLine(child, "read " + QByteArray::number(cut), last)) << last.toStdString();
    }
    child.kill();  // SIGKILL: no handler, no unwinding, no commit
    ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(60000));

    EXPECT_EQ(contentOf(store), GetParam().restored ? after : before);
    if (GetParam().photosOnDisk >= 0) {
        EXPECT_EQ(QDir(documents() + QStringLiteral("/device_images")).entryList(QDir::Files).size(),
                  GetParam().photosOnDisk);
    }
}

qsizetype at(const QByteArray& payload, const char* marker, qsizetype beyond = 0)
{
    const qsizetype found = payload.indexOf(marker);
    return found < 0 ? -1 : found + beyond;
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, RestoreKilled,
    ::testing::Values(
        // A third of the way into the tickets: a thousand of them written in the transaction.
        KillCase{{"InTheTickets"}, [](const QByteArray& p) { return at(p, "\"devicePayments\"") / 3; }, false, -1},
        // Every row written, the first photo's file written, the second photo half read.
        KillCase{{"BetweenThePhotos"},
                 [](const QByteArray& p) { return p.indexOf("\"base64\"", at(p, "\"base64\"", 8)) + 4000; }, false, 1},
        // Every byte but the closing brace: all rows and files in, the transaction open.
        KillCase{{"BeforeTheLastByte"}, [](const QByteArray& p) { return p.size() - 1; }, false, 2},
        KillCase{{"AfterTheCommit"}, [](const QByteArray&) { return qsizetype(-1); }, true, 2}),
    CaseName());

} // namespace
