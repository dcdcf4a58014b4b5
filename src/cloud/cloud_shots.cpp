// The pictures of the "Backup & Sync" section: signed out, signed in (with and without an
// e-mail and a state line) and the deletion confirmation.
#include "app/shots_support.h"

#include "cloud/cloud_operations.h"
#include "core/workshop_controller.h"

#include <QCoro/QCoroTask>

#include <QtCore/QMetaObject>

namespace {

const char* const kSectionView = "BackupSyncSection { width: Math.min(parent.width, 760) }";

void signedOut(WorkshopController& w)
{
    answered(w);
    // Without a QML instance the scene is left as it is.
    if (CloudOperations* cloud = CloudOperations::qmlInstance())
        cloud->setDriveSession(false);
}

void signedIn(WorkshopController& w)
{
    answered(w);
    if (CloudOperations* cloud = CloudOperations::qmlInstance()) {
        // The braces hold the token, the workshop id and the known server revision, in that order.
        cloud->setDriveSession(true, QStringLiteral("owner@workshop.example"), {QStringLiteral("shots-session"), qint64(1001), qint64(4)});
        // Blocks until the state is saved, so the picture does not catch it half done. The fixed
        // time keeps the "Last sync" line from following the clock.
        QCoro::waitFor(cloud->sync().saveCloudSyncState(QStringLiteral("uploaded"), 1'773'484'200'000));
    }
}

void connectedWithoutEmail(WorkshopController& w)
{
    // Starts from the signed-in scene, then replaces the e-mail with an empty one, so the account
    // line falls back to "Connected", and stores another state.
    signedIn(w);
    if (CloudOperations* cloud = CloudOperations::qmlInstance()) {
        cloud->setDriveSession(true, QString());
        QCoro::waitFor(cloud->sync().saveCloudSyncState(QStringLiteral("protected_local_data"), 1'773'484'200'000));
    }
}

void openDeleteConfirmation(QObject& root)
{
    // The dialog is looked up by name and opened through the meta-object, which needs no C++ type
    // for it.
    if (QObject* dialog = findNamed(&root, u"deleteSyncAccountDialog"))
        QMetaObject::invokeMethod(dialog, "open");
}

} // namespace

std::vector<ShotPage> cloudShots()
{
    // The last row reuses the signed-in scene and adds a step that opens the dialog.
    return {
        {"BackupSyncSignedOut", nullptr, signedOut, {1366}, 200, false, kSectionView, 700},
        {"BackupSyncSignedIn", nullptr, signedIn, {1366}, 200, false, kSectionView, 900},
        {"BackupSyncConnected", nullptr, connectedWithoutEmail, {1366}, 200, false, kSectionView, 900},
        {"BackupSyncDeleteConfirm", nullptr, signedIn, {1366}, 300, false, kSectionView, 900, openDeleteConfirmation},
    };
}
