/*
 * Checks that a start which meets a damaged data page leaves the stored settings untouched. The
 * fixture fills the store, notes where its tables lie in the SQLite file and closes it. The test
 * then overwrites one page of the ticket table, starts the workshop, and compares the settings
 * pages byte for byte as well as the settings read back.
 */
#include "support/workshop_fixture.h"

#include "data/sql_connection.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QSignalSpy>

namespace {

QString storeFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("korvanta.db"));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// SQLite stores page numbers with the highest byte first: 00 00 01 2C gives 300. The cast to
// quint8 keeps a byte of 0x80 or more from being sign-extended over the bits already read. Four
// bytes must exist from the given position.
quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// A store whose ticket table spans many pages and whose settings rows are not in their
// normalised form yet (a start that wrote them back would change them).
class DamagedStore : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        SqlConnection& db = AppDatabase::instance().database();
        // 400 notes of 300 characters make at least 120000 bytes, more than SQLite's largest page
        // of 65536, so the table must split into several pages.
        const QString note(300, QLatin1Char('n'));
        for (int i = 0; i < 400; ++i) {
            db.execute(QStringLiteral("INSERT INTO devices (ticketId, customerName, customerPhone, deviceModel, issue, "
                                      "status, estimatedCost, paid, createdAt, updatedAt, note) VALUES (?, 'Sara', "
                                      "'07701234567', 'Galaxy A54', 'Screen', 0, 25000, 0, ?, ?, ?)"),
                       {QString::number(10000001 + i), 1000 + i, 1000 + i, note});
        }
        putSetting(QStringLiteral("printerPaperWidthMm"), QStringLiteral("100"));
        putSetting(QStringLiteral("themePreference"), QStringLiteral(" Dark "));
        pageSize = int(db.queryCount(QStringLiteral("PRAGMA page_size")));
        devicesRoot = int(db.queryCount(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'devices'")));
        // Matching on tbl_name takes in the table's indexes too; entries without pages of their
        // own have root page 0 and are skipped.
        for (const SqlRow& row : db.query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE tbl_name = 'settings' AND rootpage > 0")))
            settingsRoots.push_back(int(row.value(0).toInteger()));
        storedBefore = storedSettings();
        // Closing moves every committed page into the main file.
        AppDatabase::resetForTests(databaseFolder());
    }

    QByteArray settingsPages(const QByteArray& file) const
    {
        QByteArray pages;
        // Pages are numbered from 1, so page 3 with a size of 4096 begins at byte 8192.
        for (int root : settingsRoots)
            pages += file.mid(qsizetype(root - 1) * pageSize, pageSize);
        return pages;
    }

    int pageSize = 0;
    int devicesRoot = 0;
    std::vector<int> settingsRoots;
    QHash<QString, QString> storedBefore;
};

TEST_F(DamagedStore, DamagedDataPageFailsTheStartAndWritesNoSetting)
{
    QByteArray file = readFile(storeFile(databaseFolder()));
    ASSERT_GT(pageSize, 0);
    const qsizetype root = qsizetype(devicesRoot - 1) * pageSize;
    // 0x05 marks an interior table page. Only such a page holds, 8 bytes into its header, the
    // number of its right-most child, which is read next.
    ASSERT_EQ(quint8(file[root]), 0x05) << "the ticket table spans more than one page";
    // The right-most leaf of the ticket table's b-tree gets a page header no reader accepts.
    const quint32 leaf = bigEndian32(file, root + 8);
    // Page 1 holds the schema, and 0 would give a negative offset.
    ASSERT_GT(leaf, 1u);
    file.replace(qsizetype(leaf - 1) * pageSize, pageSize, QByteArray(pageSize, char(0xFF)));
    {
        // The inner block closes the file, so its bytes are written out before the start reads
        // them.
        QFile out(storeFile(databaseFolder()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    const QByteArray pagesBefore = settingsPages(file);
    ASSERT_FALSE(pagesBefore.isEmpty());

    startUp();
    EXPECT_TRUE(workshop().status().isBootstrapped());
    EXPECT_EQ(workshop().settings().startup().appLaunchCount(), 0) << "the start failed";
    // The controller goes first; closing the database then moves anything it wrote into the main
    // file, where the byte comparison can see it.
    controller.reset();
    AppDatabase::resetForTests(databaseFolder());

    EXPECT_EQ(settingsPages(readFile(storeFile(databaseFolder()))), pagesBefore);
    EXPECT_EQ(storedSettings(), storedBefore);
}

} // namespace
