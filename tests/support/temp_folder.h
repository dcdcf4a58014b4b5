#pragma once

#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

// A fresh temporary folder for each test, with the store pointed into it and the
// environment variables that lead to older installations cleared.
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An absolute path below the temporary folder.
    QString path(const QString& relative) const;
    // The folder the store opens in during this test.
    QString databaseFolder() const { return path(QStringLiteral("app/databases")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_savedAppData;
    QByteArray m_savedLocalAppData;
};
