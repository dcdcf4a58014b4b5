/*
 * Keeps the ticket's photo paths and, apart from them, the set of files copied during this edit.
 * Picked files are cut to the free slots, copied into the managed folder, and then added to both.
 * Ending the form needs one of two calls: keepCopies after a save, or deleteCopies when it is
 * left. That set decides which files may be deleted from the disk.
 */
#include "tickets/device_form_photos.h"

#include "platform/clock.h"
#include "platform/picture_address.h"
#include "tickets/device_form_state.h"
#include "tickets/ticket_operations.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>

namespace {

QString localFilePath(const QString& file)
{
    // QFile needs a plain path, so a file URL is converted; other text passes through.
    if (file.startsWith(QStringLiteral("file:")))
        return QUrl(file).toLocalFile();
    return file;
}

} // namespace

DeviceFormPhotos::DeviceFormPhotos(DeviceFormState& form) : DeviceFormSection(form) {}

void DeviceFormPhotos::load(const std::optional<DeviceModel>& device)
{
    m_imagePaths.clear();
    if (device)
        m_imagePaths = device->imagePaths;
    // Forgets the copies without deleting their files, so deleteCopies has to come first when they
    // should go.
    m_copiesMadeHere.clear();
}

void DeviceFormPhotos::deleteCopies()
{
    TicketOperations* ops = operations();
    // Without operations the set is kept, so a later call can still delete the files.
    if (!ops)
        return;
    for (const QString& copy : std::as_const(m_copiesMadeHere))
        ops->deleteManagedImageFile(copy);
    m_copiesMadeHere.clear();
}

bool DeviceFormPhotos::canAddPhotos()
{
    if (freePhotoSlots() > 0)
        return true;
    notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"), QStringLiteral("الحد الأقصى لصور الجهاز هو 10 صور"),
           QStringLiteral("Maximum device photos is 10"));
    return false;
}

void DeviceFormPhotos::addPickedImages(const QStringList& files)
{
    if (!canAddPhotos() || files.isEmpty())
        return;
    const int free = freePhotoSlots();
    // With 8 photos present and 5 picked, free is 2 and only the first 2 files go on.
    const QStringList taken = files.mid(0, free);
    if (taken.size() < files.size()) {
        const QString n = QString::number(free);
        notice(QStringLiteral("تنبيه"), QStringLiteral("Notice"),
               QStringLiteral("تمت إضافة أول %1 صورة فقط بسبب الحد الأقصى").arg(n),
               QStringLiteral("Only the first %1 photo(s) were added due to max limit").arg(n));
    }
    // The result can be shorter than the request, and the error notice appears only when not one
    // file was copied.
    const QStringList copies = importPickedImages(taken);
    if (copies.isEmpty()) {
        notice(QStringLiteral("خطأ"), QStringLiteral("Error"), QStringLiteral("تعذر إضافة الصور من المعرض"),
               QStringLiteral("Failed to add gallery photos"));
        return;
    }
    m_imagePaths << copies;
    for (const QString& copy : copies)
        m_copiesMadeHere.insert(copy);
    emitStateChanged();
}

void DeviceFormPhotos::addPickedImageUrls(const QList<QUrl>& files)
{
    QStringList paths;
    // A URL that is not a local file is passed on as its full text.
    for (const QUrl& file : files)
        paths.append(file.isLocalFile() ? file.toLocalFile() : file.toString());
    addPickedImages(paths);
}

QStringList DeviceFormPhotos::importPickedImages(const QStringList& files)
{
    QStringList copies;
    TicketOperations* ops = operations();
    if (files.isEmpty() || !ops)
        return copies;
    const QString folder = ops->managedImageFolder();
    if (!QDir().mkpath(folder))
        return copies;
    for (int i = 0; i < files.size(); ++i) {
        const QString source = localFilePath(files.at(i));
        const QString suffix = QFileInfo(source).suffix().toLower();
        // A file without a suffix is named as a jpg; its content is not converted.
        const QString extension = suffix.isEmpty() ? QStringLiteral(".jpg") : QStringLiteral(".") + suffix;
        const qint64 micros = Clock::instance().nowMs() * 1000;
        const int random = int(QRandomGenerator::global()->bounded(9999));
        // The index keeps names apart within one batch, where the clock may not move between
        // files; the random number helps between batches.
        const QString target = QDir(folder).filePath(
            QStringLiteral("img_%1_%2_%3%4").arg(micros).arg(random).arg(i).arg(extension));
        // QFile::copy does not overwrite an existing file, so a name clash skips the photo and
        // leaves the older file intact.
        if (QFile::copy(source, target))
            copies << target;
    }
    return copies;
}

void DeviceFormPhotos::removeImageAt(int index)
{
    if (index < 0 || index >= m_imagePaths.size())
        return;
    const QString path = m_imagePaths.takeAt(index);
    // The path has already left the list here, so listeners see the shorter one before the file is
    // deleted.
    emitStateChanged();
    // A photo the stored ticket still lists keeps its file until the edit is saved; only a
    // copy made in this form can go now.
    if (m_copiesMadeHere.remove(path) && operations())
        operations()->deleteManagedImageFile(path);
}

QList<QUrl> DeviceFormPhotos::imageUrls() const
{
    QList<QUrl> urls;
    // A photo deleted from the disk shows its placeholder; asking the image loader for it
    // would only fill the log.
    for (const QString& path : m_imagePaths)
        urls.append(isLocalPicturePath(path) && QFileInfo::exists(path) ? QUrl::fromLocalFile(path) : QUrl());
    return urls;
}
