#pragma once

#include "data/records.h"
#include "tickets/device_form_section.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>

// The device photos: picked files are copied into the managed folder at once, and a copy made
// here goes again when it is removed or when the form is left unsaved.
class DeviceFormPhotos : public DeviceFormSection
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QStringList imagePaths READ imagePaths NOTIFY changed)
    // The photos as file URLs, in list order, for the thumbnails and the viewer.
    Q_PROPERTY(QList<QUrl> imageUrls READ imageUrls NOTIFY changed)

public:
    static constexpr int kMaxPhotos = 10;

    explicit DeviceFormPhotos(DeviceFormState& form);

    void load(const std::optional<DeviceModel>& device);
    // After a save the copies belong to the ticket; before it, leaving deletes them.
    void keepCopies() { m_copiesMadeHere.clear(); }
    void deleteCopies();

    const QStringList& imagePaths() const { return m_imagePaths; }
    QList<QUrl> imageUrls() const;
    int freePhotoSlots() const { return kMaxPhotos - int(m_imagePaths.size()); }
    // Before the picker opens: false (and the limit notice) when no slot is free.
    Q_INVOKABLE bool canAddPhotos();
    // The picked files (local paths or file URLs), at most the free slots of them.
    Q_INVOKABLE void addPickedImages(const QStringList& files);
    Q_INVOKABLE void addPickedImageUrls(const QList<QUrl>& files);
    QStringList importPickedImages(const QStringList& files);
    Q_INVOKABLE void removeImageAt(int index);

private:
    QStringList m_imagePaths;
    // Photo copies this form made; only these may go before a save.
    QSet<QString> m_copiesMadeHere;
};
