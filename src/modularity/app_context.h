#pragma once

#include "core/feature_setting_codecs.h"
#include "core/sorani_translations.h"
#include "core/subscription.h"
#include "modularity/settings_sections.h"
#include "modularity/shell_registry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class BluetoothPrinterLink;
class InstallerLauncher;
class PrintService;
class ShareSheet;
class UrlOpener;
class WorkshopController;

// The platform parts the features reach through, and the few choices that differ between the
// application, the screenshot tool and the tests. A part left null is not there: the feature
// that needs it is built without it.
struct AppPlatform
{
    PrintService* printService = nullptr;
    BluetoothPrinterLink* bluetooth = nullptr;
    ShareSheet* shareSheet = nullptr;
    UrlOpener* urlOpener = nullptr;
    // Starts a downloaded desktop installer (null: nothing is ever started).
    InstallerLauncher* installerLauncher = nullptr;
    // Where a shared receipt's PDF is written before the share sheet takes it.
    QString sharedReceiptsDirectory;
    // Where a ticket's added photos are copied (empty: the user's documents).
    QString ticketDocumentsDirectory;
    // The cashier's beep on a scan (off where nothing is heard: pictures, tests).
    bool playsScanSounds = true;
    // Brings in the data of an older installation on the first start.
    bool bringsInOlderData = true;
    // Reads the backend address from the build-time settings and the backend's public
    // configuration with the settings (off where nothing may reach the network: pictures,
    // tests).
    bool readsBackendConfig = true;
};

// What every feature module is installed over: the one controller, the platform parts, the
// shell's registry and the settings sections, and the objects the modules provided (found by
// their type). It owns those objects and the QML singletons they are published as:
// at its end the singletons are cleared once, the entries it added leave the registries, and
// the objects go in the reverse of the order they were made.
class AppContext
{
public:
    explicit AppContext(WorkshopController& workshop, AppPlatform platform = {});
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    WorkshopController& workshop() const { return m_workshop; }
    const AppPlatform& platform() const { return m_platform; }
    // Before the first module installs.
    void setPlatform(AppPlatform platform) { m_platform = std::move(platform); }

    // The two phases of a composition: every module first makes and provides what the others
    // may take, then each takes what it needs; then it is composed. A context built by hand (a
    // test's) has no phases.
    enum class Phase { Unphased, Providing, Connecting, Composed };
    void beginPhase(Phase phase) { m_phase = phase; }

    // Makes an object the context owns and provides it under its own type. One made while
    // connecting (over what the others provided) is found only once the composition is done.
    template <class T, class... Args>
    T& make(Args&&... args)
    {
        auto owned = std::make_unique<Owned<T>>(std::forward<Args>(args)...);
        T& object = owned->object;
        m_objects.push_back(std::move(owned));
        provide<T>(object);
        return object;
    }
    // Offers `object` to the other modules under the interface type `T` (the module keeps it).
    template <class T>
    void provide(T& object)
    {
        const std::type_index type(typeid(T));
        m_byType[type] = &object;
        if (m_phase == Phase::Connecting)
            m_madeWhileConnecting.insert(type);
    }
    // What a module provided under that type, or null when no composed feature provides it.
    // The answers that would hang on the modules' order are refused: anything while they still
    // provide, and what one of them made while connecting before all have connected.
    template <class T>
    T* find() const
    {
        const std::type_index type(typeid(T));
        if (m_phase == Phase::Providing || (m_phase == Phase::Connecting && m_madeWhileConnecting.count(type)))
            throw std::logic_error(std::string("a module looked for ") + typeid(T).name() + " before it was provided");
        const auto it = m_byType.find(type);
        return it == m_byType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Publishes `object` as its type's QML singleton; cleared when the context ends.
    template <class T>
    void publish(T& object)
    {
        T::setQmlInstance(&object);
        m_singletons.push_back({QString::fromLatin1(T::staticMetaObject.className()), [] { T::setQmlInstance(nullptr); }});
    }

    // The shell's registry: a pane or quick action, the page a section shows, the page an
    // action pushes, the handler of an action. Each leaves the registry with the context.
    void addShellEntry(ShellEntry entry);
    void addShellSection(const QString& name, const QString& pageUrl);
    // A host over the main shell (see ShellRegistry::setHost); it leaves as a section does.
    void addShellHost(const QString& name, const QString& pageUrl);
    void addShellPage(ShellAction::Action action, const QString& pageUrl);
    void addShellHandler(ShellAction::Action action, ShellRegistry::Handler handler);
    // The source of the header's update chip; the chip shows nothing again at the context's end.
    void setShellUpdateChip(ShellUpdateChip chip);
    // The count of the header's alerts chip; the chip counts nothing again at the context's end.
    void setShellAlertCount(ShellAlertCount alerts);
    // The figures over the shell's sections; the strip is empty again at the context's end.
    void setShellMetrics(ShellMetrics metrics);
    // A part of the home canvas's figures; the part shows a dash again at the context's end.
    void setHomeTickets(HomeTickets tickets);
    void setHomeStock(HomeStock stock);
    // A section of the Settings pane.
    void addSettingsSection(SettingsSection section);
    // The codec of a feature-owned settings row (a Setting tag names it), before the first
    // settings load: contributed in prepare. It leaves the controller with the context.
    template <class Tag, class Decode, class Encode>
    void addSettingCodec(Tag, Decode decode, Encode encode)
    {
        addSettingCodec(QByteArray(Tag::key),
                        FeatureSettingCodec::of<typename Tag::Type>(std::move(decode), std::move(encode)));
    }
    void addSettingCodec(QByteArray key, FeatureSettingCodec codec);
    // The module's part of the Sorani dictionary (its feature's own texts), added in prepare so
    // that the first texts shown find it; taken out with the context.
    void addSoraniDictionary(std::span<const SoraniEntry> entries);
    // A figure the shell reads by its name (PublishedFigureNames); withdrawn with the context.
    void publishFigure(const QString& name, std::function<double()> getter);
    // Undoes, at the context's end and before its objects go, what a module put outside it
    // (a routine installed in a lower layer's seam).
    void atEnd(std::function<void()> undo) { m_atEnd.push_back(std::move(undo)); }
    // Keeps a module's place in an event list until the context ends (it leaves then, with
    // what the modules put outside it, and before the objects go).
    void keep(Subscription subscription) { m_subscriptions.push_back(std::move(subscription)); }

    // What the modules registered, in order (the composition test and the tools read them).
    const std::vector<ShellKey>& shellKeys() const { return m_shellKeys; }
    QStringList settingsSectionKeys() const { return m_settingsKeys; }
    QStringList qmlSingletons() const;
    const QList<QByteArray>& settingCodecKeys() const { return m_settingCodecKeys; }
    const QStringList& figureNames() const { return m_figureNames; }

private:
    struct Holder
    {
        virtual ~Holder() = default;
    };
    template <class T>
    struct Owned final : Holder
    {
        template <class... Args>
        explicit Owned(Args&&... args) : object(std::forward<Args>(args)...)
        {
        }
        T object;
    };
    struct Singleton
    {
        QString name;
        std::function<void()> clear;
    };
    void remember(ShellKey key);

    WorkshopController& m_workshop;
    AppPlatform m_platform;
    Phase m_phase = Phase::Unphased;
    std::unordered_set<std::type_index> m_madeWhileConnecting;
    std::vector<std::unique_ptr<Holder>> m_objects;
    std::unordered_map<std::type_index, void*> m_byType;
    std::vector<Singleton> m_singletons;
    std::vector<std::function<void()>> m_atEnd;
    std::vector<Subscription> m_subscriptions;
    std::vector<ShellKey> m_shellKeys;
    QStringList m_settingsKeys;
    QList<QByteArray> m_settingCodecKeys;
    QStringList m_figureNames;
};

// One feature wired into the application. A feature folder holds its module
// (<feature>_module.h/.cpp, built with korvanta_add_app_module); the composition lists it once,
// in any order: every module provides before any connects.
class AppModule
{
public:
    virtual ~AppModule() = default;
    // Hooks the controller needs before its first read of the store (the settings codecs).
    virtual void prepare(AppContext&) {}
    // Phase one: makes the objects the other features take (their operations, a service) and
    // publishes its QML singletons. Finds nothing: the others may not have provided yet.
    virtual void provide(AppContext&) {}
    // Phase two: takes what it needs from the others (null when that feature is not composed),
    // adds its shell entries and settings sections and joins the seams it serves.
    virtual void connect(AppContext& context) = 0;

    // Both phases for this module alone, over a context of its own (a test's).
    void install(AppContext& context)
    {
        context.beginPhase(AppContext::Phase::Providing);
        provide(context);
        context.beginPhase(AppContext::Phase::Connecting);
        connect(context);
        context.beginPhase(AppContext::Phase::Composed);
    }
};
