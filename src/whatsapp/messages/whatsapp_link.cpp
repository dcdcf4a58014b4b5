/*
 * Keeps the WhatsApp link state and linked number in memory, in step with their two settings rows.
 * Each settings load calls readStoredRows, which shows the stored values and writes back those
 * that needed tidying. Saves go through the controller as SettingChange items whose callbacks
 * update the memory, while noteSession updates it without storing. All these paths end in the two
 * private setters, which signal only real changes.
 */
#include "whatsapp/messages/whatsapp_link.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/sql_connection.h"

#include <QtCore/QDebug>

#include <exception>
#include <optional>
#include <utility>
#include <vector>

// Until a settings load or a setter supplies a state it is empty, which reads as not connected.
// m_settingsLoaded is the last member, so it is destroyed before the strings its callback writes
// to.
WhatsappLink::WhatsappLink(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop),
      m_settingsLoaded(workshop.hooks().settingsLoaded.subscribe(QStringLiteral("readWhatsappLink"),
                                                                 [this] { readStoredRows(); }))
{
}

bool WhatsappLink::isConnected() const
{
    // Tolerates spacing and case, so " Open " counts as connected although the held text is left
    // as it is.
    return m_connectionStatus.trimmed().toLower() == u"open";
}

void WhatsappLink::noteSession(const std::optional<QString>& connectionStatus, const std::optional<QString>& linkedPhone)
{
    // Shown without a write: the callers store what they keep through the settings road.
    if (connectionStatus)
        setConnectionStatus(*connectionStatus);
    if (linkedPhone)
        setLinkedPhone(*linkedPhone);
}

SettingChange WhatsappLink::connectionStatusChange(const QString& status)
{
    // The closures capture the status by value because they may run after the caller's reference
    // has ended. The last field tells whether the value differs from the one held now.
    return SettingChange{QString::fromLatin1(kConnectionStatusKey), [status] { return status; },
                         [this, status] { setConnectionStatus(status); }, m_connectionStatus != status};
}

SettingChange WhatsappLink::linkedPhoneChange(const QString& phone)
{
    return SettingChange{QString::fromLatin1(kLinkedPhoneKey), [phone] { return phone; },
                         [this, phone] { setLinkedPhone(phone); }, m_linkedPhone != phone};
}

bool WhatsappLink::saveConnectionStatus(const QString& status, const SettingSave& how)
{
    return m_workshop.saveSettings({connectionStatusChange(status)}, how);
}

bool WhatsappLink::saveConnectionStatus(const QString& status)
{
    return saveConnectionStatus(status, SettingSave());
}

bool WhatsappLink::saveLinkedPhone(const QString& phone, const SettingSave& how)
{
    return m_workshop.saveSettings({linkedPhoneChange(phone)}, how);
}

bool WhatsappLink::saveLinkedPhone(const QString& phone)
{
    return saveLinkedPhone(phone, SettingSave());
}

void WhatsappLink::setConnectionStatus(const QString& status)
{
    if (status == m_connectionStatus)
        return;
    // Stored before the signal, so a listener that reads back gets the new state.
    m_connectionStatus = status;
    Q_EMIT connectionChanged();
}

void WhatsappLink::setLinkedPhone(const QString& phone)
{
    if (phone == m_linkedPhone)
        return;
    m_linkedPhone = phone;
    Q_EMIT linkedPhoneChanged();
}

void WhatsappLink::readStoredRows()
{
    const QHash<QString, QString> stored = m_workshop.db().getSettings();
    std::vector<std::pair<QString, QString>> rewritten;
    const auto read = [&](const char* key) {
        const QString name = QString::fromLatin1(key);
        const auto it = stored.constFind(name);
        const QString text = it == stored.cend() ? QString() : it.value().trimmed();
        // A row " open " yields "open" and is queued for writing, a missing row yields an empty
        // text and is queued too, and an already trimmed row is left alone.
        if (it == stored.cend() || it.value() != text)
            rewritten.emplace_back(name, text);
        return text;
    };
    setConnectionStatus(read(kConnectionStatusKey));
    setLinkedPhone(read(kLinkedPhoneKey));
    if (rewritten.empty())
        return;
    // The values read are shown either way; a refused write-back is tried again at the next load.
    try {
        SqlConnection& connection = m_workshop.db().database();
        std::optional<SqlTransaction> transaction;
        // The load may happen inside a transaction already running; then none is opened here and
        // the commit is left to its owner.
        if (!connection.inTransaction())
            transaction.emplace(connection);
        m_workshop.db().writeSettingRows(rewritten);
        if (transaction)
            transaction->commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "WhatsApp link rows were not written back:" << e.what();
    }
}
