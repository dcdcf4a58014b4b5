#pragma once

#include "modularity/settings_sections.h"
#include "modularity/shell_registry.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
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
// shell's registry and the settings sections, and the objects the modules built before it
// (found by their type). It owns those objects and the QML singletons they are published as:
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

    // Makes an object the context owns; a later module finds it with find<T>().
    template <class T, class... Args>
    T& make(Args&&... args)
    {
        auto owned = std::make_unique<Owned<T>>(std::forward<Args>(args)...);
        T& object = owned->object;
        m_objects.push_back(std::move(owned));
        m_byType[std::type_index(typeid(T))] = &object;
        return object;
    }
    // The object of that type a module made, or null while none did.
    template <class T>
    T* find() const
    {
        const auto it = m_byType.find(std::type_index(typeid(T)));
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
    // Gives the entry of `key` (a built-in pane) its page, keeping its place, texts and badge.
    void setShellEntryPage(const QString& key, const QString& pageUrl);
    void addShellSection(const QString& name, const QString& pageUrl);
    void addShellPage(const QString& action, const QString& pageUrl);
    void addShellHandler(const QString& action, ShellRegistry::Handler handler);
    // A section of the Settings pane.
    void addSettingsSection(SettingsSection section);
    // Undoes, at the context's end and before its objects go, what a module put outside it
    // (a routine installed in a lower layer's seam).
    void atEnd(std::function<void()> undo) { m_atEnd.push_back(std::move(undo)); }

    // What the modules registered, in order (the composition test and the tools read them).
    const std::vector<ShellKey>& shellKeys() const { return m_shellKeys; }
    QStringList settingsSectionKeys() const { return m_settingsKeys; }
    QStringList qmlSingletons() const;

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
    std::vector<std::unique_ptr<Holder>> m_objects;
    std::unordered_map<std::type_index, void*> m_byType;
    std::vector<Singleton> m_singletons;
    std::vector<std::function<void()>> m_atEnd;
    std::vector<ShellKey> m_shellKeys;
    QStringList m_settingsKeys;
};

// One feature wired into the application. A feature folder holds its module
// (<feature>_module.h/.cpp, built with korvanta_add_app_module); the composition lists it once.
class AppModule
{
public:
    virtual ~AppModule() = default;
    // Hooks the controller needs before its first read of the store (the settings codecs),
    // and a seam a module owns that features installed ahead of it find (the WhatsApp service).
    virtual void prepare(AppContext&) {}
    // Builds the feature's operations, publishes its QML singletons, adds its shell entries
    // and settings sections and fills the seams it serves. Modules install in the
    // composition's order; one may find what an earlier one made.
    virtual void install(AppContext& context) = 0;
};
