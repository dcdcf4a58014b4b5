/*
 * Keeps the switch, the unfinished input and the accepted words of a form section, which load
 * fills from a ticket and fillRecord writes back to one.
 */
#pragma once

#include "data/records.h"
#include "tickets/device_form_section.h"

#include <QtCore/QStringList>

#include <optional>

// What the customer handed in with the device, as short words typed into one input.
class DeviceFormAttachments : public DeviceFormSection
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool attachmentsEnabled READ attachmentsEnabled WRITE setAttachmentsEnabled NOTIFY changed)
    Q_PROPERTY(QString attachmentsInput READ attachmentsInput WRITE setAttachmentsInput NOTIFY changed)
    Q_PROPERTY(QStringList deviceAttachments READ deviceAttachments NOTIFY changed)

public:
    // The limit notice in mergeAttachmentsFromInput spells out 20 in both languages, so its texts
    // must change with this value.
    static constexpr int kMaxAttachments = 20;

    explicit DeviceFormAttachments(DeviceFormState& form);

    void load(const std::optional<DeviceModel>& device);
    void fillRecord(DeviceModel& record) const;

    bool attachmentsEnabled() const { return m_attachmentsEnabled; }
    void setAttachmentsEnabled(bool on);
    const QString& attachmentsInput() const { return m_attachmentsInput; }
    void setAttachmentsInput(const QString& value);
    const QStringList& deviceAttachments() const { return m_deviceAttachments; }

    static QString normalizeAttachmentToken(const QString& word);
    static QStringList extractAttachmentTokens(const QString& text);
    // Callable without whitespace in the text, which lets a last word be taken in. Passing false
    // for showLimitSnack drops excess words without the notice.
    Q_INVOKABLE void mergeAttachmentsFromInput(const QString& text, bool showLimitSnack = true);
    Q_INVOKABLE void removeAttachmentAt(int index);

private:
    void onAttachmentsInputChanged(const QString& text);

    bool m_attachmentsEnabled = false;
    QString m_attachmentsInput;
    // Words from mergeAttachmentsFromInput are unique here regardless of case; words from load are
    // kept as stored.
    QStringList m_deviceAttachments;
};
