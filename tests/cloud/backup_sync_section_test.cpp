// The "Backup & Sync" section offscreen in every language and theme: the signed-out, signed-in
// and busy lines and buttons, "Connected" without an e-mail, and a dismissed deletion
// confirmation that deletes nothing.
#include "cloud_fixture.h"

#include "support/looks.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "support/qml_loader.h"

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

namespace {

QByteArray host()
{
    return mirroredHost("import Korvanta.Cloud", R"(
    BackupSyncSection { x: 20; y: 20; width: parent.width - 40 }
)");
}

class BackupSyncSectionView : public CloudFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        CloudFixture::SetUp();
        showInLook(workshop(), GetParam());
        CloudOperations::setQmlInstance(ops.get());
        loader = std::make_unique<QmlLoader>();
        ASSERT_NE(loader->loadText(host(), {}, 760, 1100), nullptr);
        loader->settle();
    }
    void TearDown() override
    {
        loader.reset();
        CloudOperations::setQmlInstance(nullptr);
        CloudFixture::TearDown();
    }
    QQuickItem* find(const char* name) { return loader->find(QString::fromLatin1(name)); }
    QString text(const char* name) { return find(name) ? find(name)->property("text").toString() : QString(); }
    bool visible(const char* name) { return find(name) && find(name)->isVisible(); }
    void click(const char* name)
    {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name;
        QTest::mouseClick(loader->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        loader->settle();
    }
    QString tr(const char* ar, const char* en) { return workshop().tr(QString::fromUtf8(ar), QString::fromUtf8(en)); }

    std::unique_ptr<QmlLoader> loader;
};

TEST_P(BackupSyncSectionView, ShowsEachStatesLinesAndButtons)
{
    EXPECT_EQ(text("accountLine"), tr("غير مسجل الدخول حالياً", "Not signed in currently"));
    EXPECT_EQ(text("signInOutButton"), tr("تسجيل الدخول عبر Google", "Sign in with Google"));
    EXPECT_FALSE(visible("syncNowButton"));
    EXPECT_FALSE(visible("deleteAccountButton"));
    EXPECT_FALSE(visible("lastSyncLine"));
    EXPECT_EQ(text("backupPathLine"), tr("يتم حفظ النسخ داخل مجلد التطبيق المحلي.", "Backups saved in app local folder."));
    QCoro::waitFor(ops->sync().saveCloudSyncState(QStringLiteral("downloaded"), 0));
    loader->settle();
    EXPECT_FALSE(visible("syncStatusLine"));  // a signed-in state code shows nothing signed out

    ops->setDriveSession(true, QString(), {QStringLiteral("tok"), qint64(3), qint64(0)});
    QCoro::waitFor(ops->sync().saveCloudSyncState(QStringLiteral("downloaded"), clock.nowMs()));
    loader->settle();
    EXPECT_EQ(text("accountLine"), tr("الحساب", "Account") + QStringLiteral(": ") + tr("متصل", "Connected"));
    EXPECT_EQ(text("syncStatusLine"), tr("تم تنزيل آخر تعديل من السحابة", "Downloaded latest change from cloud"));
    EXPECT_TRUE(visible("lastSyncLine"));
    EXPECT_EQ(text("signInOutButton"), tr("تسجيل الخروج", "Sign out"));
    EXPECT_TRUE(visible("syncNowButton"));
    EXPECT_TRUE(visible("deleteAccountButton"));
    EXPECT_TRUE(find("signInOutButton")->isEnabled());

    ops->setDriveSession(true, QStringLiteral("owner@workshop.example"));
    loader->settle();
    EXPECT_TRUE(text("accountLine").endsWith(u": owner@workshop.example"));
    loader->grabTo(path(QStringLiteral("signed_in.png")));
    loader->expectNoWarnings();
}

TEST_P(BackupSyncSectionView, BusyDisablesEveryCloudCommandButNotTheBackupButtons)
{
    QCoro::Task<void> signIn = ops->signInToGoogleDrive();  // waits for the browser
    loader->settle();
    ASSERT_TRUE(ops->isCloudBusy());
    EXPECT_FALSE(find("signInOutButton")->isEnabled());
    EXPECT_TRUE(find("signInOutButton")->property("busy").toBool());
    EXPECT_FALSE(find("autoSyncSwitch")->isEnabled());
    EXPECT_TRUE(find("exportBackupButton")->isEnabled());
    EXPECT_TRUE(find("importBackupButton")->isEnabled());
    timers.advance(DesktopGoogleSignIn::kListenerTimeoutMs);
    QCoro::waitFor(std::move(signIn));
    loader->settle();
    EXPECT_TRUE(find("signInOutButton")->isEnabled());
    loader->expectNoWarnings();
}

TEST_P(BackupSyncSectionView, ADismissedDeletionConfirmationDeletesNothing)
{
    ops->setDriveSession(true, QStringLiteral("owner@workshop.example"), {QStringLiteral("tok"), qint64(3), qint64(0)});
    loader->settle();
    click("deleteAccountButton");
    QQuickItem* title = find("deleteDialogTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    QTest::keyClick(loader->window(), Qt::Key_Escape);
    loader->settle();
    EXPECT_FALSE(find("deleteDialogTitle") && find("deleteDialogTitle")->isVisible());

    click("deleteAccountButton");
    click("deleteDialogCancel");
    EXPECT_FALSE(find("deleteDialogTitle") && find("deleteDialogTitle")->isVisible());
    EXPECT_TRUE(ops->isCloudSignedIn());
    EXPECT_TRUE(standin->requests(QStringLiteral("sync")).isEmpty());
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Section, BackupSyncSectionView, ::testing::ValuesIn(kLooks), LookName());

} // namespace
