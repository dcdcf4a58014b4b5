/*
 * Builds the display lines for the account, the last sync, the sync state and the last backup,
 * each as an Arabic and an English text from which CloudOperations picks. Each getter reads the
 * current session, settings or backup when called and stores nothing. A stored state code goes
 * through statusLabel, which also takes codes directly from QML.
 */
#include "cloud/cloud_section_lines.h"

#include "cloud/cloud_backup.h"
#include "cloud/cloud_operations.h"
#include "core/workshop_controller.h"

CloudSectionLines::CloudSectionLines(CloudOperations& cloud) : QObject(&cloud), m_cloud(cloud) {}

// Hides QObject::tr, so the calls in this class choose between the two given texts and do not use
// Qt's translation files.
QString CloudSectionLines::tr(const QString& ar, const QString& en) const
{
    return m_cloud.tr(ar, en);
}

QString CloudSectionLines::statusLabel(const QString& rawCode) const
{
    const QString code = rawCode.trimmed();
    if (code == u"syncing")
        return tr(QStringLiteral("جارٍ المزامنة مع السحابة..."), QStringLiteral("Syncing with cloud..."));
    if (code == u"failed")
        return tr(QStringLiteral("فشلت آخر مزامنة. ستتم إعادة المحاولة تلقائياً"),
                  QStringLiteral("Last sync failed. It will retry automatically"));
    if (code == u"signed_out")
        return tr(QStringLiteral("تم تسجيل الخروج من المزامنة"), QStringLiteral("Signed out from sync"));
    // The order matters: the three codes above have a label even when signed out, while those
    // below need a signed-in user. After signing out, "failed" still shows its text but "uploaded"
    // gives an empty string.
    if (!m_cloud.isCloudSignedIn())
        return {};
    if (code == u"uploaded")
        return tr(QStringLiteral("تم رفع آخر تعديل إلى السحابة"), QStringLiteral("Uploaded latest change to cloud"));
    if (code == u"downloaded")
        return tr(QStringLiteral("تم تنزيل آخر تعديل من السحابة"), QStringLiteral("Downloaded latest change from cloud"));
    if (code == u"no_changes")
        return tr(QStringLiteral("لا توجد تغييرات جديدة"), QStringLiteral("No new changes"));
    if (code == u"ready")
        return tr(QStringLiteral("جاهز للمزامنة"), QStringLiteral("Ready to sync"));
    if (code == u"protected_local_data")
        return tr(QStringLiteral("تم منع المزامنة من حذف البيانات المحلية"), QStringLiteral("Sync was prevented from deleting local data"));
    return {};
}

QString CloudSectionLines::accountLine() const
{
    if (!m_cloud.isCloudSignedIn())
        return tr(QStringLiteral("غير مسجل الدخول حالياً"), QStringLiteral("Not signed in currently"));
    const QString email = m_cloud.cloudAccountEmail();
    // A session may have no e-mail; the line then reads "Account: Connected".
    const QString account = email.isEmpty() ? tr(QStringLiteral("متصل"), QStringLiteral("Connected")) : email;
    return tr(QStringLiteral("الحساب"), QStringLiteral("Account")) + QStringLiteral(": ") + account;
}

QString CloudSectionLines::lastSyncLine() const
{
    const WorkshopController& w = m_cloud.m_workshop;
    // Zero or a negative time counts as never synced.
    if (w.settings().cloud().lastCloudSyncAt() <= 0)
        return {};
    return tr(QStringLiteral("آخر مزامنة"), QStringLiteral("Last sync")) + QStringLiteral(": ")
           + w.regional()->formatDateTimeWithClockFromMillis(w.settings().cloud().lastCloudSyncAt());
}

QString CloudSectionLines::syncStatusLabel() const
{
    return statusLabel(m_cloud.m_workshop.settings().cloud().lastCloudSyncStatus());
}

QString CloudSectionLines::backupPathLine() const
{
    const QString path = m_cloud.backup().lastBackupPath();
    if (path.isEmpty())
        return tr(QStringLiteral("يتم حفظ النسخ داخل مجلد التطبيق المحلي."), QStringLiteral("Backups saved in app local folder."));
    return tr(QStringLiteral("آخر مسار"), QStringLiteral("Last path")) + QStringLiteral(": ") + path;
}
