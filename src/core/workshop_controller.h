#pragma once

#include "core/record_list_model.h"
#include "core/regional_settings.h"
#include "core/setting_tags.h"
#include "core/settings_groups.h"
#include "core/feature_setting_codecs.h"
#include "core/local_data_version.h"
#include "core/number_date_format.h"
#include "core/published_figures.h"
#include "core/store_damage_notice.h"
#include "core/workshop_appearance.h"
#include "core/workshop_feedback.h"
#include "core/workshop_fields.h"
#include "core/workshop_hooks.h"
#include "core/workshop_list_reads.h"
#include "core/workshop_lists.h"
#include "core/workshop_status.h"
#include "core/workshop_regional.h"
#include "data/records.h"
#include "data/ticket_paid_sums.h"

#include <QCoro/QCoroTask>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class AppDatabase;
class DeviceInfo;
class KeyStore;
class QJSEngine;
class QQmlEngine;
class Timer;
class TimerFactory;

// Member forms of the plain rows of workshop_fields.h.
#define KORVANTA_PLAIN_MEMBER(T, name, init) T name = init;
// The controller's forms of the settings rows of core/fields (which add a key and a codec; the
// rows themselves live in the groups of core/settings_groups.h).
#define KORVANTA_SETTING_SHOW(T, name, Name, init, key, Codec)                                   \
    void set##Name(const T& value) { m_settings.groupOf(Setting::name).set##Name(value); }
#define KORVANTA_PLAIN_SETTING_MEMBER(T, name, init, key, Codec) KORVANTA_PLAIN_MEMBER(T, name, init)
#define KORVANTA_SETTING_SAVE(T, name, Name, init, key, Codec)                                   \
    bool saveSetting(Setting::name##_t field, const T& value, const SettingSave& how = {});      \
    SettingChange settingChange(Setting::name##_t field, const T& value);
#define KORVANTA_PLAIN_SETTING_SAVE(T, name, init, key, Codec) KORVANTA_SETTING_SAVE(T, name, , init, key, Codec)
#define KORVANTA_TABLE_MEMBER(T, name, table, reader) RecordList<T> m_##name{this};

// What the controller uses of the platform. Null members take the process-wide real ones
// (system key store, Qt timers, this computer).
struct WorkshopEnvironment
{
    KeyStore* keyStore = nullptr;
    TimerFactory* timers = nullptr;
    const DeviceInfo* device = nullptr;
    // Whether a file exists (the workshop logo check).
    std::function<bool(const QString&)> fileExists;
};

// How a settings write treats the local data version, and what it says when it is done.
struct SettingSave
{
    enum DataVersion { BumpWhenChanged, BumpAlways, KeepDataVersion };
    SettingSave(DataVersion version = BumpWhenChanged, QString ar = {}, QString en = {})
        : dataVersion(version), doneAr(std::move(ar)), doneEn(std::move(en))
    {
    }
    DataVersion dataVersion;
    // With doneEn: "Done" and this text after the write; nothing when empty.
    QString doneAr;
    QString doneEn;
};

// One settings row of a write and the field it shows in (made by settingChange).
struct SettingChange
{
    QString key;                     // empty: no row, only `apply`
    std::function<QString()> text;   // the stored text; may throw (a feature's codec is missing)
    std::function<void()> apply;     // shows the new value once every row is kept
    bool changed = false;            // the value differs from the one shown
};

// The one controller: every piece of shared state (settings as observable values, by group,
// busy flags, the state of the background services, one list per table), the start-up
// order, the settings load, the table reload, feedback and the data-version bump. Features
// add their operations in classes of their own that hold a reference to it.
class WorkshopController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Workshop)
    QML_SINGLETON

public:
    enum class AppLifecycleState { Resumed, Inactive, Paused, Hidden, Detached };
    Q_ENUM(AppLifecycleState)

private:
    // The install id, the busy flag, the start-up's end and the shell's section:
    // `Workshop.status.isBusy`, `Workshop.status.shellIndex = 2`.
    Q_PROPERTY(WorkshopStatus* status READ statusObject CONSTANT)
    // Right to left in every language but English; also the Arabic-side wording and formats.
    // QML reads both, as every settings row, from `settings` (settings.regional.isArabicLanguage).
    Q_PROPERTY(SettingsGroups* settings READ settingsObject CONSTANT)
    // The setters of the language, the number-and-date format, the country and the currency,
    // and the money, dates and phone numbers said in them.
    Q_PROPERTY(WorkshopRegional* regional READ regional CONSTANT)
    // The setters of the theme and the tracking page's colour.
    Q_PROPERTY(WorkshopAppearance* appearance READ appearance CONSTANT)
    // The messages the shell shows (see showSnack) and the pages ask for.
    Q_PROPERTY(WorkshopFeedback* feedback READ feedback CONSTANT)
    // The store's integrity check and the message of a damaged store.
    Q_PROPERTY(StoreDamageNotice* storeDamage READ storeDamage CONSTANT)
    // One list per table, by area: `Workshop.lists.tickets.devices`.
    Q_PROPERTY(WorkshopLists* lists READ listsObject CONSTANT)

public:
    static constexpr qint64 kMaxLaunchCount = 9'999'999;

    using Environment = WorkshopEnvironment;

    // Every field gets its initial value; nothing is read from disk here. Deliberately not
    // default-constructible: QML would otherwise build a second controller of its own
    // instead of asking create() for the installed one.
    explicit WorkshopController(Environment environment, QObject* parent = nullptr);
    ~WorkshopController() override;

    // QML's `Workshop` singleton is the instance installed here (owned by C++).
    static void setQmlInstance(WorkshopController* controller);
    static WorkshopController* qmlInstance();
    static WorkshopController* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The install id, the busy flag of the writes, whether the start-up finished and the
    // shell's section, each with its change signal: `status().isBusy()`.
    WorkshopStatus& status() { return m_status; }
    const WorkshopStatus& status() const { return m_status; }

    // State that notifies nobody: guards, counters, caches, the backend configuration.
    struct Plain
    {
        KORVANTA_PLAIN_SETTINGS(KORVANTA_PLAIN_SETTING_MEMBER)
        KORVANTA_PLAIN_FIELDS(KORVANTA_PLAIN_MEMBER)
    };
    Plain& plain() { return m_plain; }
    const Plain& plain() const { return m_plain; }

    AppDatabase& db() const;
    // The controller's own moments the features join (start-up, reloads, shut-down).
    WorkshopHooks& hooks() { return m_hooks; }
    const WorkshopHooks& hooks() const { return m_hooks; }
    // The codecs of feature-owned settings rows and the figures the features publish, each
    // contributed by its feature's module through the composition.
    FeatureSettingCodecs& settingCodecs() { return m_settingCodecs; }
    const FeatureSettingCodecs& settingCodecs() const { return m_settingCodecs; }
    PublishedFigures& publishedFigures() { return m_publishedFigures; }
    const PublishedFigures& publishedFigures() const { return m_publishedFigures; }
    KeyStore& secureStorage() const { return *m_keyStore; }
    TimerFactory& timers() const { return *m_timers; }
    const DeviceInfo& device() const { return *m_device; }
    // Whether a file exists, by the environment's check.
    bool fileExists(const QString& path) const { return m_fileExists(path); }

    // --- start-up and lifecycle -----------------------------------------------------------
    // The first store access: the appearance of the first frame. Never fails; falls back to
    // the built-in appearance when anything goes wrong.
    void primeStartupAppearance();
    // Run once when the controller becomes the shared instance: observes the application's
    // lifecycle and starts the start-up load without waiting for it.
    void onInit();
    void didChangeAppLifecycleState(AppLifecycleState state);
    // Cancels every timer and closes every handle; writes nothing (every change was written
    // when it was made). Safe to call more than once.
    void onClose();

    // --- settings and tables --------------------------------------------------------------
    // Every settings key into its field, normalised, and the normalised values written back
    // in one transaction. Store errors reach the caller.
    QCoro::Task<void> loadSettings();

    // --- settings writes: the one road -----------------------------------------------------
    // `saveSetting(Setting::homeProfitHidden, true)` stores the row first and only then shows
    // the value, bumps the data version as `how` says (when the value changed, by default)
    // and says "Done" when asked. A failed write shows "Error", keeps the old value and
    // returns false. saveSettings does the same for several rows in one transaction.
    KORVANTA_SETTINGS(KORVANTA_SETTING_SAVE)
    KORVANTA_PLAIN_SETTINGS(KORVANTA_PLAIN_SETTING_SAVE)
    bool saveSettings(const std::vector<SettingChange>& changes, const SettingSave& how = {});
    // Every table into its list; then the dataLoaded listeners (the stock-code completion,
    // the workflow debounce).
    // Store errors reach the caller.
    void loadData();
    // Which lists are read, whether one holds its table as stored, the tickets a write
    // changed in place: what the reloads know of the lists between two of them.
    WorkshopListReads& listReads() { return m_listReads; }
    const WorkshopListReads& listReads() const { return m_listReads; }
    // Whether any table list other than the four directories holds a record.
    bool hasMeaningfulLocalDataInMemory() const;
    // One list per table, by area (tickets, stock, retail, money, promotions), each following
    // its table: `lists().stock().inventoryItems()`.
    WorkshopLists& lists() { return m_lists; }
    const WorkshopLists& lists() const { return m_lists; }

    // --- changes --------------------------------------------------------------------------
    // The local data version: the stamp, the row and the announcement of a local change.
    LocalDataVersion& dataVersion() { return m_dataVersion; }
    const LocalDataVersion& dataVersion() const { return m_dataVersion; }

    // --- texts and feedback ---------------------------------------------------------------
    // The text of the current language. Callers inside QObjects qualify the call
    // (`workshop.tr(...)`): a bare tr() there is Qt's own.
    Q_INVOKABLE QString tr(const QString& ar, const QString& en, const QString& ckb = QString()) const;
    bool isArabicLanguage() const;
    bool isKurdishLanguage() const;
    QString defaultWorkshopName() const;

    // The one feedback routine: a titled message that the shell shows for 3 s at the top of
    // the window (pale red when `isError`). Before anything shows it, one line goes to the
    // debug log instead. Never throws.
    void showSnack(const QString& title, const QString& message, bool isError = true,
                   const QString& actionLabel = QString(), std::function<void()> onAction = {})
    {
        m_feedback.showSnack(title, message, isError, actionLabel, std::move(onAction));
    }
    // The same for a message that carries a secret (a pairing code).
    void showPrivateSnack(const QString& title, const QString& message) { m_feedback.showPrivateSnack(title, message); }
    // The messages' road itself: the pages' requests, the action of the last message, the
    // durations and the signal the shell's message host listens to.
    WorkshopFeedback* feedback() { return &m_feedback; }
    const WorkshopFeedback* feedback() const { return &m_feedback; }

    // --- workshop identity, appearance and region -----------------------------------------
    // Writes first and only then shows the new values; a failed write shows "Error", keeps
    // the old values and returns false.
    Q_INVOKABLE bool saveWorkshopIdentity(const QString& name, const QString& phone, const QString& address,
                                          const QString& storeSlug, bool showSuccessMessage = true);
    // The language, number-and-date format, country and currency: their setters, their one
    // value (`regional()->settings()`) and the texts said in them (`regional()->formatMoney`).
    WorkshopRegional* regional() { return &m_regional; }
    const WorkshopRegional* regional() const { return &m_regional; }
    // The theme and the tracking page's colour: their setters.
    WorkshopAppearance* appearance() { return &m_appearance; }
    const WorkshopAppearance* appearance() const { return &m_appearance; }
    // Every settings row, by group (`settings().printing().secondaryPrinterEnabled()`), with
    // its change signal. Writes go through saveSetting.
    const SettingsGroups& settings() const { return m_settings; }

Q_SIGNALS:
    // A local write committed a new data version (one not told to keep quiet); never after
    // the controller closed. The cloud sync follows it.
    void localChangeCommitted();
    // The language, the number-and-date preference or the currency locale changed.
    void numberDateLocaleChanged();
    // The receivables' published figures (the debts) were computed again.
    void receivablesFiguresChanged();
    // A reload brought these tables' lists up to date (store table names, in reload order);
    // tables it did not need to read are not named. Figures derived from the lists are
    // recomputed here, once per reload, after every list holds its new content.
    void tablesReloaded(const QStringList& tables);

public:
    // The store's integrity check, started after the start-up opened the store.
    StoreDamageNotice* storeDamage() { return &m_storeDamage; }
    const StoreDamageNotice* storeDamage() const { return &m_storeDamage; }

private:
    // The data version writes its row and shows its field through the settings road; the
    // damage notice runs nothing once the controller closed.
    friend class LocalDataVersion;
    friend class StoreDamageNotice;
    friend class WorkshopListReads;
    // The areas of the lists show the lists kept here and read them on their first use.
    friend class WorkshopListArea;
    friend class TicketLists;
    friend class StockLists;
    friend class RetailLists;
    friend class MoneyLists;
    friend class PromotionLists;
    // The regional setters show the values they decided through the private setters.
    friend class WorkshopRegional;
    KORVANTA_SETTINGS(KORVANTA_SETTING_SHOW)
    SettingsGroups* settingsObject() const { return const_cast<SettingsGroups*>(&m_settings); }
    static QStringList trackedTables();
    // Reads a list read on its first use (kReadOnFirstUse) whole.
    void readUnreadList(const char* table);
    WorkshopLists* listsObject() { return &m_lists; }
    WorkshopStatus* statusObject() { return &m_status; }
    // The newest creation, update or event time among the records of every list but the
    // directories (0 when there is none): LocalDataVersion::derivedFromLists.
    qint64 newestRecordTime() const;
    QCoro::Task<void> bootstrap();
    // The load without its write-back; then the write-back of the normalised values.
    QCoro::Task<void> readSettings();
    void writeBackSettings();
    QCoro::Task<void> finishDeferredBootstrap();
    void incrementAppLaunchCount();
    void applyFallbackAppearance();
    std::vector<std::pair<QString, QString>> settingsWriteBack() const;
    // Writes settings rows in order inside one transaction; throws when the store refuses.
    void writeSettingRows(const std::vector<std::pair<QString, QString>>& rows);
    QString errorTitle() const;
    QString doneTitle() const;
    void reportSaveFailure(const std::exception& error);
    void onApplicationStateChanged(Qt::ApplicationState state);
    void connectPaidSumsAndTivranoGate();

    SettingsGroups m_settings{this};
    WorkshopStatus m_status{this};
    KORVANTA_TABLE_LISTS(KORVANTA_TABLE_MEMBER)
    WorkshopFeedback m_feedback{*this, this};
    WorkshopRegional m_regional{*this, this};
    WorkshopAppearance m_appearance{*this, this};
    Plain m_plain;
    mutable std::optional<TicketPaidSums> m_ticketPaidSums;
    WorkshopLists m_lists{*this, this};
    WorkshopListReads m_listReads{*this, trackedTables()};
    LocalDataVersion m_dataVersion{*this};

    // Texts the last settings load kept as stored for its write-back (settings whose codecs
    // belong to features not installed, a logo path whose file is missing right now).
    QHash<QString, QString> m_keptSettings;

    WorkshopHooks m_hooks;
    FeatureSettingCodecs m_settingCodecs;
    PublishedFigures m_publishedFigures;
    std::unique_ptr<KeyStore> m_ownedKeyStore;
    std::unique_ptr<DeviceInfo> m_ownedDevice;
    KeyStore* m_keyStore = nullptr;
    TimerFactory* m_timers = nullptr;
    const DeviceInfo* m_device = nullptr;
    std::function<bool(const QString&)> m_fileExists;

    QMetaObject::Connection m_lifecycleConnection;
    bool m_initialized = false;
    bool m_closed = false;
    StoreDamageNotice m_storeDamage{*this, this};
};
