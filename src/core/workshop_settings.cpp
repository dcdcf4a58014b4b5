// The settings load: every settings row into its field of the settings groups, normalised, and the
// normalised values written back so that the table always holds canonical values. The
// load, the write-back and saveSetting are all built from the rows of core/fields.
#include "core/workshop_controller.h"

#include "core/install_id.h"
#include "core/settings_ahead_of_disk.h"
#include "core/settings_codecs.h"
#include "core/settings_values.h"
#include "data/app_database.h"
#include "data/sql_connection.h"
#include "data/store_flush.h"
#include "platform/clock.h"
#include "platform/device_info.h"
#include "platform/key_store.h"

#include <QCoro/QCoroFuture>

#include <QtCore/QDebug>

#include <algorithm>
#include <stdexcept>

using namespace SettingsValues;

namespace {

// The id lives in the key store; its row is kept empty so that no copy travels in exports.
constexpr const char* kInstallIdKey = "installId";

// Which settings write each row saw last, and the rows on their way to the disk (committed,
// not shown yet), beside the controller whose writes they are.
class SettingWrites : public QObject
{
public:
    static const SettingWrites* find(const WorkshopController& workshop)
    {
        for (QObject* child : workshop.children()) {
            if (const auto* writes = dynamic_cast<const SettingWrites*>(child))
                return writes;
        }
        return nullptr;
    }
    static SettingWrites& of(WorkshopController& workshop)
    {
        if (const SettingWrites* writes = find(workshop))
            return *const_cast<SettingWrites*>(writes);
        return *new SettingWrites(&workshop);
    }

    // A committed write of `rows`, shown now or once on the disk; its number.
    quint64 noteWrite(const std::vector<std::pair<QString, QString>>& rows, bool onItsWay)
    {
        ++m_writes;
        for (const auto& row : rows) {
            m_last.insert(row.first, m_writes);
            if (onItsWay)
                ++m_onTheirWay[row.first];
        }
        return m_writes;
    }
    void noteOnDisk(const std::vector<std::pair<QString, QString>>& rows)
    {
        for (const auto& row : rows) {
            const auto left = m_onTheirWay.find(row.first);
            if (left != m_onTheirWay.end() && --left.value() <= 0)
                m_onTheirWay.erase(left);
        }
    }
    bool isLastWrite(const QString& key, quint64 write) const { return m_last.value(key) == write; }
    bool isOnItsWay(const QString& key) const { return m_onTheirWay.contains(key); }

private:
    explicit SettingWrites(QObject* parent) : QObject(parent) {}

    quint64 m_writes = 0;
    QHash<QString, quint64> m_last;
    QHash<QString, int> m_onTheirWay;
};

} // namespace

#define KORVANTA_READ_SETTING(T, name, Name, init, storedKey, Codec) set##Name(Codec::read(in, storedKey, T(init)));
#define KORVANTA_READ_PLAIN_SETTING(T, name, init, storedKey, Codec) m_plain.name = Codec::read(in, storedKey, T(init));

void WorkshopController::primeStartupAppearance()
{
    try {
        const QHash<QString, QString> settings = db().getSettings();
        QHash<QString, QString> kept;
        SettingsReading in(settings, *this, kept);
        KORVANTA_FIRST_FRAME_SETTINGS(KORVANTA_READ_SETTING)
    } catch (const std::exception& e) {
        qWarning().noquote() << "Start-up appearance fell back to defaults:" << e.what();
        applyFallbackAppearance();
    } catch (...) {
        applyFallbackAppearance();
    }
}

QCoro::Task<void> WorkshopController::loadSettings()
{
    QPointer<WorkshopController> self(this);
    co_await readSettings();
    if (!self)
        co_return;
    writeBackSettings();
}

QCoro::Task<void> WorkshopController::readSettings()
{
    QPointer<WorkshopController> self(this);
    // One read of the whole table, then every row in the order of the rows.
    const QHash<QString, QString> settings = db().getSettings();
    m_keptSettings.clear();
    {
        SettingsReading in(settings, *this, m_keptSettings);
        KORVANTA_SETTINGS(KORVANTA_READ_SETTING)
        KORVANTA_PLAIN_SETTINGS(KORVANTA_READ_PLAIN_SETTING)
    }
    // Backend configuration, then the background fetches (not awaited).
    m_hooks.settingsLoaded.notify();

    // The install id, from the key store.
    const QString id = co_await InstallId::load(*m_keyStore, *m_device);
    if (!self)
        co_return;
    m_status.setInstallId(id);
}

void WorkshopController::writeBackSettings()
{
    // The rows hold what is stored in its canonical form: should the disk lose them, the next
    // load writes them again, so this thread does not wait for the disk (after a restore it
    // would, with the restore's own pages still on their way there).
    QFuture<QString> onDisk = StoreFlush::writeSettingRowsAheadOfDisk(db(), settingsWriteBack());
    onDisk.then([](const QString& failure) {
        if (!failure.isEmpty())
            qWarning().noquote() << "The settings' write-back may not be on the disk:" << failure;
    });
}

#define KORVANTA_WRITE_BACK_SETTING(T, name, Name, init, storedKey, Codec)                       \
    if constexpr (Codec::kWrittenBack)                                                           \
        rows.emplace_back(QString::fromLatin1(storedKey),                                        \
                          Codec::write(m_settings.groupOf(Setting::name).name(), out, storedKey));
#define KORVANTA_WRITE_BACK_PLAIN_SETTING(T, name, init, storedKey, Codec)                       \
    if constexpr (Codec::kWrittenBack)                                                           \
        rows.emplace_back(QString::fromLatin1(storedKey), Codec::write(m_plain.name, out, storedKey));

std::vector<std::pair<QString, QString>> WorkshopController::settingsWriteBack() const
{
    const SettingsWriting out(*this, &m_keptSettings);
    std::vector<std::pair<QString, QString>> rows;
    KORVANTA_SETTINGS(KORVANTA_WRITE_BACK_SETTING)
    KORVANTA_PLAIN_SETTINGS(KORVANTA_WRITE_BACK_PLAIN_SETTING)
    rows.emplace_back(QString::fromLatin1(kInstallIdKey), QString());
    // A row on its way to the disk holds a newer value than the one shown.
    if (const SettingWrites* writes = SettingWrites::find(*this))
        std::erase_if(rows, [writes](const std::pair<QString, QString>& row) { return writes->isOnItsWay(row.first); });
    return rows;
}

#define KORVANTA_SETTING_KEY(T, name, Name, init, storedKey, Codec)                              \
    if (!writtenBackOnly || Codec::kWrittenBack)                                                 \
        keys.append(QString::fromLatin1(storedKey));
#define KORVANTA_PLAIN_SETTING_KEY(T, name, init, storedKey, Codec) KORVANTA_SETTING_KEY(T, name, , init, storedKey, Codec)

QStringList Setting::keys(bool writtenBackOnly)
{
    QStringList keys;
    KORVANTA_SETTINGS(KORVANTA_SETTING_KEY)
    KORVANTA_PLAIN_SETTINGS(KORVANTA_PLAIN_SETTING_KEY)
    return keys;
}

// --- writes ----------------------------------------------------------------------------------

#define KORVANTA_SETTING_SAVE_DEFINITION(T, name, Name, init, storedKey, Codec)                  \
    SettingChange WorkshopController::settingChange(Setting::name##_t, const T& value)           \
    {                                                                                            \
        return SettingChange{QString::fromLatin1(storedKey),                                     \
                             [this, value] { return Codec::write(value, SettingsWriting(*this, nullptr), storedKey); }, \
                             [this, value] { set##Name(value); },                                \
                             !(m_settings.groupOf(Setting::name).name() == value)};              \
    }                                                                                            \
    bool WorkshopController::saveSetting(Setting::name##_t field, const T& value, const SettingSave& how) \
    {                                                                                            \
        return saveSettings({settingChange(field, value)}, how);                                \
    }
#define KORVANTA_PLAIN_SETTING_SAVE_DEFINITION(T, name, init, storedKey, Codec)                  \
    SettingChange WorkshopController::settingChange(Setting::name##_t, const T& value)           \
    {                                                                                            \
        return SettingChange{QString::fromLatin1(storedKey),                                     \
                             [this, value] { return Codec::write(value, SettingsWriting(*this, nullptr), storedKey); }, \
                             [this, value] { m_plain.name = value; }, !(m_plain.name == value)}; \
    }                                                                                            \
    bool WorkshopController::saveSetting(Setting::name##_t field, const T& value, const SettingSave& how) \
    {                                                                                            \
        return saveSettings({settingChange(field, value)}, how);                                \
    }

KORVANTA_SETTINGS(KORVANTA_SETTING_SAVE_DEFINITION)
KORVANTA_PLAIN_SETTINGS(KORVANTA_PLAIN_SETTING_SAVE_DEFINITION)

bool WorkshopController::saveSettings(const std::vector<SettingChange>& changes, const SettingSave& how)
{
    bool changed = false;
    for (const SettingChange& change : changes)
        changed = changed || change.changed;
    const bool bump = how.dataVersion == SettingSave::BumpAlways
                      || (how.dataVersion == SettingSave::BumpWhenChanged && changed);
    const qint64 stamp = Clock::instance().nowMs();
    std::vector<std::pair<QString, QString>> rows;
    try {
        for (const SettingChange& change : changes) {
            if (!change.key.isEmpty())
                rows.emplace_back(change.key, change.text());
        }
        // The new version travels in the same transaction: a change is never kept without it.
        if (bump)
            rows.push_back(m_dataVersion.rowFor(stamp));
        if (!rows.empty())
            writeSettingRows(rows);
    } catch (const std::exception& e) {
        reportSaveFailure(e);
        return false;
    }
    if (!rows.empty())
        SettingWrites::of(*this).noteWrite(rows, false);
    for (const SettingChange& change : changes) {
        if (change.apply)
            change.apply();
    }
    if (bump)
        m_dataVersion.afterCommit(stamp);
    if (!how.doneEn.isEmpty())
        showSnack(doneTitle(), tr(how.doneAr, how.doneEn), false);
    return true;
}

void showSettingsRefused(WorkshopController& workshop, const QString& why)
{
    qWarning().noquote() << "Settings write error:" << why;
    workshop.showSnack(workshop.tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                       workshop.tr(QStringLiteral("تعذر حفظ الإعدادات"), QStringLiteral("Could not save settings"))
                           + QStringLiteral(": ") + why);
}

QCoro::Task<bool> saveSettingsAheadOfDisk(WorkshopController& workshop, std::vector<SettingChange> changes)
{
    const QPointer<WorkshopController> self(&workshop);
    std::vector<std::pair<QString, QString>> rows;
    QFuture<QString> onDisk;
    try {
        for (const SettingChange& change : changes) {
            if (!change.key.isEmpty())
                rows.emplace_back(change.key, change.text());
        }
        if (!rows.empty())
            onDisk = StoreFlush::writeSettingRowsAheadOfDisk(workshop.db(), rows);
    } catch (const std::exception& e) {
        showSettingsRefused(workshop, QString::fromUtf8(e.what()));
        co_return false;
    }
    const quint64 write = SettingWrites::of(workshop).noteWrite(rows, true);
    QString failure;
    if (!rows.empty())
        failure = co_await onDisk;
    if (!self)
        co_return false;
    SettingWrites& writes = SettingWrites::of(workshop);
    writes.noteOnDisk(rows);
    if (!failure.isEmpty()) {
        showSettingsRefused(workshop, failure);
        co_return false;
    }
    for (const SettingChange& change : changes) {
        if (change.apply && (change.key.isEmpty() || writes.isLastWrite(change.key, write)))
            change.apply();
    }
    co_return true;
}

void WorkshopController::writeSettingRows(const std::vector<std::pair<QString, QString>>& rows)
{
    SqlConnection& connection = db().database();
    // Inside a caller's transaction the rows become part of it (SQLite does not nest them).
    std::optional<SqlTransaction> transaction;
    if (!connection.inTransaction())
        transaction.emplace(connection);
    db().writeSettingRows(rows);
    if (transaction)
        transaction->commit();
}

void WorkshopController::incrementAppLaunchCount()
{
    const qint64 next = std::clamp<qint64>(m_settings.startup().appLaunchCount() + 1, 0, kMaxLaunchCount);
    // Part of the start-up: a refused write reaches the start-up's own report. A power cut
    // may take the count back by one.
    storeSettingsAheadOfDisk(*this, {settingChange(Setting::appLaunchCount, next)});
}

void storeSettingsAheadOfDisk(WorkshopController& workshop, const std::vector<SettingChange>& changes)
{
    std::vector<std::pair<QString, QString>> rows;
    for (const SettingChange& change : changes) {
        if (!change.key.isEmpty())
            rows.emplace_back(change.key, change.text());
    }
    if (!rows.empty()) {
        StoreFlush::writeSettingRowsAheadOfDisk(workshop.db(), rows).then([](const QString& failure) {
            if (!failure.isEmpty())
                qWarning().noquote() << "Settings rows may not be on the disk:" << failure;
        });
        // Shown now: a write of the same setting still on its way no longer shows its value.
        SettingWrites::of(workshop).noteWrite(rows, false);
    }
    for (const SettingChange& change : changes) {
        if (change.apply)
            change.apply();
    }
}
