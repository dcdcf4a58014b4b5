#pragma once

#include "settings/logo/workshop_logo_editor.h"
#include "settings/logo/workshop_logo_events.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <optional>

class WorkshopController;

// The workshop logo: a picked image copied into this installation's managed folder
// (<documents>/workshop_logo), its path stored in `workshopLogoPath`, the copy it replaces
// deleted. The settings page and the online store's design page both set and clear it here.
class WorkshopLogoOperations : public QObject, public WorkshopLogoEditor
{
    Q_OBJECT

public:
    static constexpr const char* kManagedFolderName = "workshop_logo";

    explicit WorkshopLogoOperations(WorkshopController& workshop, QObject* parent = nullptr);

    // Where the managed folder lives (empty: the user's documents).
    void setDocumentsDirectory(const QString& directory) { m_documentsDirectory = directory; }
    QString managedFolder() const;
    // The random part of a copy's name, 0 to 9998 (tests fix it).
    void setRandomSource(std::function<int()> source) { m_random = std::move(source); }

    // Copies the picked file and makes the copy the logo. A path that is blank, missing, not
    // an image the platform can read, or that cannot be copied gives "Failed to import logo"
    // and changes nothing. True when the logo was taken.
    Q_INVOKABLE bool updateWorkshopLogo(const QString& pickedPath) override;
    // Forgets the logo and deletes its managed copy; nothing at all without a logo.
    Q_INVOKABLE void clearWorkshopLogo() override;
    // What the logo announces (see WorkshopLogoEvents).
    WorkshopLogoEvents& events() { return m_events; }

    // Managed: the file's real parent folder is this installation's managed folder. Paths
    // arrive from restores and other computers, so a parent merely named "workshop_logo"
    // proves nothing.
    bool isManagedWorkshopLogoPath(const QString& path) const;

private:
    std::optional<QString> importWorkshopLogoFile(const QString& path);
    void deleteManagedWorkshopLogoFile(const QString& path) const;
    WorkshopController& m_workshop;
    WorkshopLogoEvents m_events;
    QString m_documentsDirectory;
    std::function<int()> m_random;
};
