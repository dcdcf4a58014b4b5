/*
 * Carries the shared controller from construction through start-up to closing. The constructor
 * settles which platform objects to use and marks the lists that are read later; onInit then
 * follows the application's state and launches bootstrap. That coroutine reads the settings, runs
 * the first-load steps, loads the tables, writes the normalised settings back and, when all went
 * well, goes on to the deferred steps. It can outlive the controller while suspended, so it looks
 * at a guarded pointer after each wait. Closing sets m_closed, which stops the later lifecycle
 * events and the remaining deferred steps.
 */
#include "core/workshop_controller.h"

#include "core/install_id.h"
#include "core/settings_ahead_of_disk.h"
#include "core/settings_values.h"
#include "core/startup_table_reads.h"
#include "core/translation.h"
#include "data/app_database.h"
#include "data/sql_connection.h"
#include "platform/clock.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>

#include <algorithm>
#include <exception>

using namespace SettingsValues;

namespace {

// A QPointer turns null by itself when the controller is destroyed, so qmlInstance() and create()
// return null then, not a dangling pointer.
QPointer<WorkshopController> g_qmlInstance;

QString describe(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

WorkshopController::WorkshopController(Environment environment, QObject* parent)
    : QObject(parent)
{
    // The raw pointer is what the rest of the class uses; the owning one is filled only when the
    // environment brings no key store, so a store passed in stays the caller's and must outlive
    // its use here. The device below follows the same rule.
    if (environment.keyStore) {
        m_keyStore = environment.keyStore;
    } else {
        m_ownedKeyStore = std::make_unique<SystemKeyStore>();
        m_keyStore = m_ownedKeyStore.get();
    }
    m_timers = environment.timers ? environment.timers : &TimerFactory::instance();
    if (environment.device) {
        m_device = environment.device;
    } else {
        m_ownedDevice = std::make_unique<SystemDeviceInfo>();
        m_device = m_ownedDevice.get();
    }
    // Three separate settings feed one signal, so a listener that formats numbers or dates needs a
    // single connection.
    for (auto signal : {&RegionalSettingsGroup::appLanguageChanged, &RegionalSettingsGroup::numberDateFormatPreferenceChanged,
                        &RegionalSettingsGroup::currencyLocaleChanged})
        connect(&m_settings.regional(), signal, this, &WorkshopController::numberDateLocaleChanged);
    connectPaidSumsAndTivranoGate();
// Expands to one check per table list: a list whose record type is read on first use starts as
// unread, and the others are left as they are.
#define KORVANTA_UNREAD(T, name, table, reader)                                                  \
    if constexpr (kReadOnFirstUse<T>)                                                            \
        m_##name.setUnread();
    KORVANTA_TABLE_LISTS(KORVANTA_UNREAD)
#undef KORVANTA_UNREAD
    m_fileExists = environment.fileExists ? std::move(environment.fileExists)
                                          : [](const QString& path) { return QFileInfo(path).isFile(); };
}

WorkshopController::~WorkshopController()
{
    // Closing here, in the destructor's body, lets the closing listeners run while the members
    // still exist. After an earlier onClose() the call does nothing.
    onClose();
    if (g_qmlInstance == this)
        g_qmlInstance = nullptr;
}

void WorkshopController::setQmlInstance(WorkshopController* controller)
{
    g_qmlInstance = controller;
    // Without explicit C++ ownership the QML engine could take the controller for its own and
    // garbage-collect it.
    if (controller)
        QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
}

WorkshopController* WorkshopController::qmlInstance()
{
    return g_qmlInstance.data();
}

WorkshopController* WorkshopController::create(QQmlEngine*, QJSEngine*)
{
    WorkshopController* controller = g_qmlInstance.data();
    if (!controller) {
        qWarning("The Workshop singleton was used before the controller was installed");
        return nullptr;
    }
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

AppDatabase& WorkshopController::db() const
{
    return AppDatabase::instance();
}

// --- texts -----------------------------------------------------------------------------------

QString WorkshopController::tr(const QString& ar, const QString& en, const QString& ckb) const
{
    // The language is looked up at each call, so a text asked for after a language change comes
    // out in the new one.
    return translate(m_settings.regional().appLanguage(), ar, en, ckb);
}

bool WorkshopController::isArabicLanguage() const
{
    return m_settings.regional().isArabicLanguage();
}

bool WorkshopController::isKurdishLanguage() const
{
    return m_settings.regional().isKurdishLanguage();
}

QString WorkshopController::defaultWorkshopName() const
{
    return tr(QStringLiteral("كورفانتا"), QStringLiteral("Korvanta"), QStringLiteral("كورفانتا"));
}

QString WorkshopController::errorTitle() const
{
    return tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
}

QString WorkshopController::doneTitle() const
{
    return tr(QStringLiteral("تم"), QStringLiteral("Done"));
}

// --- feedback --------------------------------------------------------------------------------

void WorkshopController::reportSaveFailure(const std::exception& error)
{
    qWarning().noquote() << "Settings write error:" << error.what();
    showSnack(errorTitle(), tr(QStringLiteral("تعذر حفظ الإعدادات"), QStringLiteral("Could not save settings"))
                                + QStringLiteral(": ") + describe(error));
}

// --- start-up --------------------------------------------------------------------------------

void WorkshopController::applyFallbackAppearance()
{
    // The language goes first because defaultWorkshopName() below is worded in it: on an English
    // device the name becomes "Korvanta". These setters only show values; no row is written.
    setAppLanguage(normalizeLanguage(m_device->localeName()));
    setNumberDateFormatPreference(QStringLiteral("auto"));
    setThemePreference(m_device->prefersDarkAppearance() ? QStringLiteral("dark") : QStringLiteral("light"));
    setAppPrimaryColorValue(kBrandColor);
    setDocumentReceiptPrimaryColorValue(kBrandColor);
    setTrackingPagePrimaryColorValue(kDefaultTrackingPageColor);
    setOnlineStorePrimaryColorValue(kDefaultOnlineStorePrimaryColor);
    setOnlineStoreAccentColorValue(kDefaultOnlineStoreAccentColor);
    setWorkshopName(defaultWorkshopName());
    setWorkshopStoreSlug(QString());
    setOnlineStoreName(QString());
    setOnlineStoreSlugLocked(false);
    setOnlineStoreCategories({});
    setOnlineStoreProducts({});
    setOnlineStoreBanners({});
}

void WorkshopController::onInit()
{
    if (m_initialized)
        return;
    m_initialized = true;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_lifecycleConnection = connect(app, &QGuiApplication::applicationStateChanged, this,
                                        &WorkshopController::onApplicationStateChanged);
    }
    // The task is dropped, not awaited: the coroutine runs at once up to its first suspension and
    // goes on from the event loop. Nobody receives its exceptions, so it has to catch them itself.
    bootstrap();
}

QCoro::Task<void> WorkshopController::bootstrap()
{
    // The coroutine's frame survives the controller. After each co_await self must be tested
    // before any member is touched, since the controller may have been destroyed during the wait.
    QPointer<WorkshopController> self(this);
    m_status.setIsBootstrapped(false);
    bool loaded = false;
    QString failure;
    try {
        co_await readSettings();
        if (!self)
            co_return;
        // A failed migration has changed nothing and runs again at the next start; the
        // lists still load, so the workshop can work meanwhile.
        m_hooks.beforeFirstLoad.notifyReporting([this](const QString& step, const QString& error) {
            // Each failing step is reported by its own message and the start-up goes on; nothing
            // is thrown to the catch blocks below.
            qWarning().noquote() << step << "failed:" << error;
            showSnack(errorTitle(), tr(QStringLiteral("تعذر تهيئة التطبيق"), QStringLiteral("App initialization failed"))
                                        + QStringLiteral(": ") + error);
        });
        // The tables read on worker threads since the store opened: the event loop (and the
        // splash with it) keeps running until they are in. Held here meanwhile, so that a
        // reload in between reads the store itself and cannot take them away.
        std::unique_ptr<StartupTableReads> early = StartupTableReads::takeFrom(*this);
        // Awaited only while unfinished: a finished signal already sent would not come again, and
        // the coroutine would wait for ever.
        if (early && !early->isFinished()) {
            auto earlyReadsDone = qCoro(early.get(), &StartupTableReads::finished);
            co_await earlyReadsDone;
            if (!self)
                co_return;
        }
        // The load takes them over.
        if (early)
            early.release()->setParent(this);
        // A throw here skips the write-back, the version and the launch count, and leaves loaded
        // false.
        loadData();
        // Only once every table has been read: a store whose data pages are damaged fails
        // above and gets nothing written into it.
        writeBackSettings();
        // A store filled before data versions existed gets the version of its newest record,
        // without a sync pass for it; a change during this start-up has bumped it already.
        if (m_settings.cloud().localDataVersionMs() < 1 && hasMeaningfulLocalDataInMemory()) {
            const qint64 derived = co_await newestRecordTimeOffThread(*this);
            if (!self)
                co_return;
            // Tested again because a local change may have bumped the version while the record
            // time was being worked out; storing the derived time then would replace the newer
            // stamp.
            if (m_settings.cloud().localDataVersionMs() < 1)
                m_dataVersion.storeAsIs(derived);
        }
        m_status.setIsBootstrapped(true);
        incrementAppLaunchCount();
        loaded = true;
    } catch (const std::exception& e) {
        failure = describe(e);
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    // An exception can also arrive from a wait during which the controller was destroyed, so the
    // test is needed once more before the message.
    if (!self)
        co_return;
    if (!loaded) {
        showSnack(errorTitle(), tr(QStringLiteral("تعذر تهيئة التطبيق"), QStringLiteral("App initialization failed"))
                                    + QStringLiteral(": ") + failure);
    }
    // Start-up counts as over even after a failure, so that whatever waits for the flag is
    // released. It is already true when the throw came from the launch count.
    if (!m_status.isBootstrapped())
        m_status.setIsBootstrapped(true);
    m_storeDamage.start();
    // The deferred steps run only on a complete load; the damage check above starts either way.
    if (loaded)
        finishDeferredBootstrap();
}

QCoro::Task<void> WorkshopController::finishDeferredBootstrap()
{
    // The steps run one after another, each awaited before the next. One that throws is logged and
    // the rest still run, but a controller destroyed or closed meanwhile ends the loop without
    // startupFinished.
    QPointer<WorkshopController> self(this);
    // A copy: a step may join or leave the list while another is awaited.
    const std::vector<AsyncSteps::Entry> steps = m_hooks.deferredStartup.steps();
    for (const AsyncSteps::Entry& entry : steps) {
        try {
            co_await entry.step();
        } catch (const std::exception& e) {
            qDebug().noquote() << entry.name << "failed:" << e.what();
        } catch (...) {
            qDebug().noquote() << entry.name << "failed";
        }
        if (!self || m_closed)
            co_return;
    }
    m_hooks.startupFinished.notify();
}

void WorkshopController::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Qt's suspended state is passed on as Paused, which is handled like Hidden: both end the
    // foreground.
    switch (state) {
    case Qt::ApplicationActive:
        didChangeAppLifecycleState(AppLifecycleState::Resumed);
        break;
    case Qt::ApplicationInactive:
        didChangeAppLifecycleState(AppLifecycleState::Inactive);
        break;
    case Qt::ApplicationSuspended:
        didChangeAppLifecycleState(AppLifecycleState::Paused);
        break;
    case Qt::ApplicationHidden:
        didChangeAppLifecycleState(AppLifecycleState::Hidden);
        break;
    }
}

void WorkshopController::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (m_closed)
        return;
    try {
        switch (state) {
        case AppLifecycleState::Resumed:
            m_plain.isAppInForeground = true;
            m_hooks.resumed.notify();
            break;
        case AppLifecycleState::Paused:
        case AppLifecycleState::Hidden:
        case AppLifecycleState::Detached:
            m_plain.isAppInForeground = false;
            m_hooks.backgrounded.notify();
            break;
        // Neither the flag nor a hook is touched: an inactive application may still be visible, so
        // it does not count as backgrounded.
        case AppLifecycleState::Inactive:
            break;
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "Lifecycle change error:" << e.what();
    }
}

void WorkshopController::onClose()
{
    if (m_closed)
        return;
    // Set before the listeners run, so a listener that calls onClose() again returns at once and a
    // lifecycle change arriving meanwhile is ignored.
    m_closed = true;
    QObject::disconnect(m_lifecycleConnection);
    m_hooks.closing.notify();
}

// --- appearance and identity setters ------------------------------------------------------------

bool WorkshopController::saveWorkshopIdentity(const QString& name, const QString& phone, const QString& address,
                                              const QString& storeSlug, bool showSuccessMessage)
{
    // A name of nothing but spaces counts as empty and becomes the default name in the current
    // language.
    const QString newName = name.trimmed().isEmpty() ? defaultWorkshopName() : name;
    // A slug that normalises to nothing is replaced by one derived from the slug shown now, the
    // new name and the install id, so the name has to be settled first.
    QString slug = normalizeWorkshopStoreSlug(storeSlug);
    if (slug.isEmpty())
        slug = defaultWorkshopStoreSlug(m_settings.onlineStore().workshopStoreSlug(), newName, m_status.installId());
    // The bump, the pushes and the message happen even when nothing changed.
    if (!saveSettings({settingChange(Setting::workshopName, newName), settingChange(Setting::workshopPhone, phone.trimmed()),
                       settingChange(Setting::workshopAddress, address.trimmed()),
                       settingChange(Setting::workshopStoreSlug, slug)},
                      {SettingSave::BumpAlways}))
        return false;
    m_hooks.trackingProfileChanged.notify();
    m_hooks.storeProfileChanged.notify();
    if (showSuccessMessage)
        showSnack(doneTitle(), tr(QStringLiteral("تم حفظ بيانات الورشة"), QStringLiteral("Workshop info saved")), false);
    return true;
}
