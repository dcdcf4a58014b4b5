/*
 * Gives a test its own store folder and hides two environment variables, whose values SetUp saves
 * before clearing and TearDown puts back.
 */
#include "support/temp_folder.h"

#include "data/app_database.h"

#include <QtCore/QDir>

void TempFolderTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_savedAppData = qgetenv("APPDATA");
    m_savedLocalAppData = qgetenv("LOCALAPPDATA");
    qunsetenv("APPDATA");
    qunsetenv("LOCALAPPDATA");
    AppDatabase::resetForTests(databaseFolder());
}

void TempFolderTest::TearDown()
{
    AppDatabase::resetForTests();
    auto restore = [](const char* name, const QByteArray& value) {
        // Null means the variable was not set before the test; an empty value was set and stays
        // so.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("APPDATA", m_savedAppData);
    restore("LOCALAPPDATA", m_savedLocalAppData);
}

QString TempFolderTest::path(const QString& relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}
