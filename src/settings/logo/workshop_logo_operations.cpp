#include "settings/logo/workshop_logo_operations.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "platform/paths.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImageReader>

WorkshopLogoOperations::WorkshopLogoOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop), m_random([] { return int(QRandomGenerator::global()->bounded(9999)); })
{
}

QString WorkshopLogoOperations::managedFolder() const
{
    const QString documents = m_documentsDirectory.isEmpty() ? Paths::documentsDirectory() : m_documentsDirectory;
    return QDir(documents).filePath(QString::fromLatin1(kManagedFolderName));
}

bool WorkshopLogoOperations::isManagedWorkshopLogoPath(const QString& path) const
{
    // By the path's text before the file system: a restored path may name a network share.
    return Paths::isDirectlyInsideFolder(managedFolder(), path);
}

std::optional<QString> WorkshopLogoOperations::importWorkshopLogoFile(const QString& path)
{
    const QString source = path.trimmed();
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return std::nullopt;
    // The receipts, the tracking page and the store read the logo as an image: a file that is
    // none would be stored and then fail everywhere it is shown.
    if (!QImageReader(source).canRead())
        return std::nullopt;
    const QString folder = managedFolder();
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "Workshop logo import error: cannot create" << folder;
        return std::nullopt;
    }
    QString extension = QFileInfo(source).suffix().trimmed().toLower();
    extension = extension.isEmpty() ? QStringLiteral(".png") : QLatin1Char('.') + extension;
    const qint64 micros = Clock::instance().nowMs() * 1000;
    QString target;
    // Two picks within one millisecond with the same random part would collide: draw again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        target = QDir(folder).filePath(QStringLiteral("logo_%1_%2%3").arg(micros).arg(m_random()).arg(extension));
        if (!QFileInfo::exists(target))
            break;
    }
    if (QFileInfo::exists(target) || !QFile::copy(source, target)) {
        qWarning().noquote() << "Workshop logo import error: cannot copy" << source;
        QFile::remove(target);
        return std::nullopt;
    }
    return target;
}

bool WorkshopLogoOperations::updateWorkshopLogo(const QString& pickedPath)
{
    const std::optional<QString> copy = importWorkshopLogoFile(pickedPath);
    if (!copy || copy->trimmed().isEmpty()) {
        m_workshop.showSnack(m_workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                             m_workshop.tr(QStringLiteral("تعذر استيراد الشعار"), QStringLiteral("Failed to import logo")));
        return false;
    }
    const QString previous = m_workshop.settings().identity().workshopLogoPath().trimmed();
    if (!m_workshop.saveSetting(Setting::workshopLogoPath, *copy, {SettingSave::BumpAlways})) {
        // The write was refused (and said so): the new copy would only be left behind.
        QFile::remove(*copy);
        return false;
    }
    if (!previous.isEmpty() && previous != *copy)
        deleteManagedWorkshopLogoFile(previous);
    m_events.logoChanged.notify();
    m_workshop.showSnack(m_workshop.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         m_workshop.tr(QStringLiteral("تم تحديث شعار الورشة"), QStringLiteral("Workshop logo updated")), false);
    return true;
}

void WorkshopLogoOperations::clearWorkshopLogo()
{
    const QString old = m_workshop.settings().identity().workshopLogoPath().trimmed();
    if (old.isEmpty())
        return;
    if (!m_workshop.saveSetting(Setting::workshopLogoPath, QString(), {SettingSave::BumpAlways}))
        return;
    deleteManagedWorkshopLogoFile(old);
    m_events.logoChanged.notify();
    m_workshop.showSnack(m_workshop.tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         m_workshop.tr(QStringLiteral("تم حذف شعار الورشة"), QStringLiteral("Workshop logo removed")), false);
}

void WorkshopLogoOperations::deleteManagedWorkshopLogoFile(const QString& path) const
{
    try {
        const QString trimmed = path.trimmed();
        if (isManagedWorkshopLogoPath(trimmed) && QFileInfo::exists(trimmed))
            QFile::remove(trimmed);
    } catch (...) {
        // Removing the old copy is housekeeping: the logo change itself is done.
    }
}

