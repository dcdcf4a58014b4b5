#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

// The top header's install-id chip: what it shows and the copy action. The header binds
// `installId` to the controller's field.
class DesktopHeaderState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString installId READ installId WRITE setInstallId NOTIFY installIdChanged)
    Q_PROPERTY(bool hasInstallIdChip READ hasInstallIdChip NOTIFY installIdChanged)
    Q_PROPERTY(QString installIdChipText READ installIdChipText NOTIFY installIdChanged)
public:
    explicit DesktopHeaderState(QObject* parent = nullptr);

    QString installId() const { return m_installId; }
    void setInstallId(const QString& installId);
    bool hasInstallIdChip() const;
    QString installIdChipText() const;

    // Puts the whole trimmed id (not the 8 characters of the chip) on the clipboard and
    // emits installIdCopied; false and nothing copied when the id is blank.
    Q_INVOKABLE bool copyInstallId();

Q_SIGNALS:
    void installIdChanged();
    void installIdCopied();

private:
    QString m_installId;
};
