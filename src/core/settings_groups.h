#pragma once

#include "core/setting_tags.h"
#include "core/workshop_fields.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <type_traits>

class WorkshopController;

// The forms a settings row of core/fields takes in its group: a Q_PROPERTY `name` read by
// `name()` and announced by `nameChanged()`, and the private setter that compares, stores and
// emits. Only the controller's settings road calls the setters: it stores first, then shows.
#define KORVANTA_SETTING_PROPERTY(T, name, Name, init, key, Codec) Q_PROPERTY(T name READ name NOTIFY name##Changed)
#define KORVANTA_SETTING_GETTER(T, name, Name, init, key, Codec) const T& name() const { return m_##name; }
#define KORVANTA_SETTING_SIGNAL(T, name, Name, init, key, Codec) void name##Changed();
#define KORVANTA_SETTING_SETTER(T, name, Name, init, key, Codec) KORVANTA_FIELD_SETTER(T, name, Name)
#define KORVANTA_SETTING_MEMBER(T, name, Name, init, key, Codec) T m_##name = init;
// Which group holds a row: `holds(Setting::name)` is true_type in the row's own group only.
#define KORVANTA_SETTING_HELD(T, name, Name, init, key, Codec) static std::true_type holds(Setting::name##_t);
// The private part of every group: its rows' setters and values, for the controller only.
#define KORVANTA_SETTINGS_GROUP_ROWS(ROWS)                                                       \
    friend class WorkshopController;                                                             \
    friend class SettingsGroups;                                                                 \
    template <typename Tag>                                                                      \
    static std::false_type holds(Tag);                                                           \
    ROWS(KORVANTA_SETTING_HELD)                                                                  \
    ROWS(KORVANTA_SETTING_SETTER)                                                                \
    ROWS(KORVANTA_SETTING_MEMBER)

// The groups whose rows come from two lists of core/fields (the load reads them apart).
#define KORVANTA_REGIONAL_GROUP_SETTINGS(X) KORVANTA_LANGUAGE_SETTINGS(X) KORVANTA_REGION_SETTINGS(X)
#define KORVANTA_IDENTITY_GROUP_SETTINGS(X) KORVANTA_IDENTITY_FIRST_FRAME_SETTINGS(X) KORVANTA_IDENTITY_SETTINGS(X)
#define KORVANTA_CLOUD_GROUP_SETTINGS(X) KORVANTA_CLOUD_SETTINGS(X) KORVANTA_SYNC_STATE_SETTINGS(X)

// The language, the number-and-date format, the country, the currency and the dial code:
// the rows the settings load decides together. Their setters are Workshop.regional's.
class RegionalSettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_REGIONAL_GROUP_SETTINGS(KORVANTA_SETTING_PROPERTY)
    // Right to left in every language but English; also the Arabic-side wording and formats.
    Q_PROPERTY(bool isArabicLanguage READ isArabicLanguage NOTIFY appLanguageChanged)
    Q_PROPERTY(bool isKurdishLanguage READ isKurdishLanguage NOTIFY appLanguageChanged)

public:
    using QObject::QObject;
    KORVANTA_REGIONAL_GROUP_SETTINGS(KORVANTA_SETTING_GETTER)
    bool isArabicLanguage() const;
    bool isKurdishLanguage() const;

Q_SIGNALS:
    KORVANTA_REGIONAL_GROUP_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_REGIONAL_GROUP_SETTINGS)
};

// The theme and the colours of the app, the documents, the tracking page and the online store.
class AppearanceSettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_APPEARANCE_SETTINGS(KORVANTA_SETTING_PROPERTY)

public:
    using QObject::QObject;
    KORVANTA_APPEARANCE_SETTINGS(KORVANTA_SETTING_GETTER)

Q_SIGNALS:
    KORVANTA_APPEARANCE_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_APPEARANCE_SETTINGS)
};

// The workshop's name, phone, address and logo.
class IdentitySettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_IDENTITY_GROUP_SETTINGS(KORVANTA_SETTING_PROPERTY)

public:
    using QObject::QObject;
    KORVANTA_IDENTITY_GROUP_SETTINGS(KORVANTA_SETTING_GETTER)

Q_SIGNALS:
    KORVANTA_IDENTITY_GROUP_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_IDENTITY_GROUP_SETTINGS)
};

// The online store's address, name and catalogue.
class OnlineStoreSettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_ONLINE_STORE_SETTINGS(KORVANTA_SETTING_PROPERTY)

public:
    using QObject::QObject;
    KORVANTA_ONLINE_STORE_SETTINGS(KORVANTA_SETTING_GETTER)

Q_SIGNALS:
    KORVANTA_ONLINE_STORE_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_ONLINE_STORE_SETTINGS)
};

// The start-up prompts and the launch counter.
class StartupSettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_STARTUP_SETTINGS(KORVANTA_SETTING_PROPERTY)

public:
    using QObject::QObject;
    KORVANTA_STARTUP_SETTINGS(KORVANTA_SETTING_GETTER)

Q_SIGNALS:
    KORVANTA_STARTUP_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_STARTUP_SETTINGS)
};

// The home screen's quick actions and what it shows.
class HomeSettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_HOME_SETTINGS(KORVANTA_SETTING_PROPERTY)

public:
    using QObject::QObject;
    KORVANTA_HOME_SETTINGS(KORVANTA_SETTING_GETTER)

Q_SIGNALS:
    KORVANTA_HOME_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_HOME_SETTINGS)
};

// The technicians the workshop names.
class SupportSettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_SUPPORT_SETTINGS(KORVANTA_SETTING_PROPERTY)

public:
    using QObject::QObject;
    KORVANTA_SUPPORT_SETTINGS(KORVANTA_SETTING_GETTER)

Q_SIGNALS:
    KORVANTA_SUPPORT_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_SUPPORT_SETTINGS)
};

// The printers, their paper and labels, and the receipts.
class PrintingSettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_PRINTING_SETTINGS(KORVANTA_SETTING_PROPERTY)

public:
    using QObject::QObject;
    KORVANTA_PRINTING_SETTINGS(KORVANTA_SETTING_GETTER)

Q_SIGNALS:
    KORVANTA_PRINTING_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_PRINTING_SETTINGS)
};

// The desktop barcode scanner and its last test.
class ScannerSettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_SCANNER_SETTINGS(KORVANTA_SETTING_PROPERTY)

public:
    using QObject::QObject;
    KORVANTA_SCANNER_SETTINGS(KORVANTA_SETTING_GETTER)

Q_SIGNALS:
    KORVANTA_SCANNER_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_SCANNER_SETTINGS)
};

// Cloud sync, its last pass and the version of the local data.
class CloudSettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_CLOUD_GROUP_SETTINGS(KORVANTA_SETTING_PROPERTY)

public:
    using QObject::QObject;
    KORVANTA_CLOUD_GROUP_SETTINGS(KORVANTA_SETTING_GETTER)

Q_SIGNALS:
    KORVANTA_CLOUD_GROUP_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_CLOUD_GROUP_SETTINGS)
};

// WhatsApp messages: whether they go, their templates and the follow-ups.
class WhatsappSettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_WHATSAPP_SETTINGS(KORVANTA_SETTING_PROPERTY)

public:
    using QObject::QObject;
    KORVANTA_WHATSAPP_SETTINGS(KORVANTA_SETTING_GETTER)

Q_SIGNALS:
    KORVANTA_WHATSAPP_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_WHATSAPP_SETTINGS)
};

// The monthly debt and installment reminders.
class ReminderSettingsGroup : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    KORVANTA_REMINDER_SETTINGS(KORVANTA_SETTING_PROPERTY)

public:
    using QObject::QObject;
    KORVANTA_REMINDER_SETTINGS(KORVANTA_SETTING_GETTER)

Q_SIGNALS:
    KORVANTA_REMINDER_SETTINGS(KORVANTA_SETTING_SIGNAL)

private:
    KORVANTA_SETTINGS_GROUP_ROWS(KORVANTA_REMINDER_SETTINGS)
};

// Every settings row of the workshop, by group: `workshop.settings().printing()
// .secondaryPrinterEnabled()` in C++, `Workshop.settings.printing.secondaryPrinterEnabled` in
// QML, and `printing().secondaryPrinterEnabledChanged` when it changes. Read-only here: a row
// changes through the controller's saveSetting, which stores first and only then shows.
class SettingsGroups : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(RegionalSettingsGroup* regional READ regionalObject CONSTANT)
    Q_PROPERTY(AppearanceSettingsGroup* appearance READ appearanceObject CONSTANT)
    Q_PROPERTY(IdentitySettingsGroup* identity READ identityObject CONSTANT)
    Q_PROPERTY(OnlineStoreSettingsGroup* onlineStore READ onlineStoreObject CONSTANT)
    Q_PROPERTY(StartupSettingsGroup* startup READ startupObject CONSTANT)
    Q_PROPERTY(HomeSettingsGroup* home READ homeObject CONSTANT)
    Q_PROPERTY(SupportSettingsGroup* support READ supportObject CONSTANT)
    Q_PROPERTY(PrintingSettingsGroup* printing READ printingObject CONSTANT)
    Q_PROPERTY(ScannerSettingsGroup* scanner READ scannerObject CONSTANT)
    Q_PROPERTY(CloudSettingsGroup* cloud READ cloudObject CONSTANT)
    Q_PROPERTY(WhatsappSettingsGroup* whatsapp READ whatsappObject CONSTANT)
    Q_PROPERTY(ReminderSettingsGroup* reminders READ remindersObject CONSTANT)

public:
    using QObject::QObject;

    const RegionalSettingsGroup& regional() const { return m_regional; }
    const AppearanceSettingsGroup& appearance() const { return m_appearance; }
    const IdentitySettingsGroup& identity() const { return m_identity; }
    const OnlineStoreSettingsGroup& onlineStore() const { return m_onlineStore; }
    const StartupSettingsGroup& startup() const { return m_startup; }
    const HomeSettingsGroup& home() const { return m_home; }
    const SupportSettingsGroup& support() const { return m_support; }
    const PrintingSettingsGroup& printing() const { return m_printing; }
    const ScannerSettingsGroup& scanner() const { return m_scanner; }
    const CloudSettingsGroup& cloud() const { return m_cloud; }
    const WhatsappSettingsGroup& whatsapp() const { return m_whatsapp; }
    const ReminderSettingsGroup& reminders() const { return m_reminders; }

    // Drops every connection from the groups' signals to `receiver` (as QObject::disconnect
    // with the controller as the sender does for the controller's own).
    void disconnectReceiver(const QObject* receiver) const;

private:
    friend class WorkshopController;

    // The group holding the row `tag` names.
    template <typename Tag>
    auto& groupOf(Tag tag)
    {
        if constexpr (decltype(RegionalSettingsGroup::holds(tag))::value)
            return m_regional;
        else if constexpr (decltype(AppearanceSettingsGroup::holds(tag))::value)
            return m_appearance;
        else if constexpr (decltype(IdentitySettingsGroup::holds(tag))::value)
            return m_identity;
        else if constexpr (decltype(OnlineStoreSettingsGroup::holds(tag))::value)
            return m_onlineStore;
        else if constexpr (decltype(StartupSettingsGroup::holds(tag))::value)
            return m_startup;
        else if constexpr (decltype(HomeSettingsGroup::holds(tag))::value)
            return m_home;
        else if constexpr (decltype(SupportSettingsGroup::holds(tag))::value)
            return m_support;
        else if constexpr (decltype(PrintingSettingsGroup::holds(tag))::value)
            return m_printing;
        else if constexpr (decltype(ScannerSettingsGroup::holds(tag))::value)
            return m_scanner;
        else if constexpr (decltype(CloudSettingsGroup::holds(tag))::value)
            return m_cloud;
        else if constexpr (decltype(WhatsappSettingsGroup::holds(tag))::value)
            return m_whatsapp;
        else {
            static_assert(decltype(ReminderSettingsGroup::holds(tag))::value, "a settings row outside every group");
            return m_reminders;
        }
    }
    template <typename Tag>
    const auto& groupOf(Tag tag) const
    {
        return const_cast<SettingsGroups*>(this)->groupOf(tag);
    }

    RegionalSettingsGroup* regionalObject() const { return const_cast<RegionalSettingsGroup*>(&m_regional); }
    AppearanceSettingsGroup* appearanceObject() const { return const_cast<AppearanceSettingsGroup*>(&m_appearance); }
    IdentitySettingsGroup* identityObject() const { return const_cast<IdentitySettingsGroup*>(&m_identity); }
    OnlineStoreSettingsGroup* onlineStoreObject() const { return const_cast<OnlineStoreSettingsGroup*>(&m_onlineStore); }
    StartupSettingsGroup* startupObject() const { return const_cast<StartupSettingsGroup*>(&m_startup); }
    HomeSettingsGroup* homeObject() const { return const_cast<HomeSettingsGroup*>(&m_home); }
    SupportSettingsGroup* supportObject() const { return const_cast<SupportSettingsGroup*>(&m_support); }
    PrintingSettingsGroup* printingObject() const { return const_cast<PrintingSettingsGroup*>(&m_printing); }
    ScannerSettingsGroup* scannerObject() const { return const_cast<ScannerSettingsGroup*>(&m_scanner); }
    CloudSettingsGroup* cloudObject() const { return const_cast<CloudSettingsGroup*>(&m_cloud); }
    WhatsappSettingsGroup* whatsappObject() const { return const_cast<WhatsappSettingsGroup*>(&m_whatsapp); }
    ReminderSettingsGroup* remindersObject() const { return const_cast<ReminderSettingsGroup*>(&m_reminders); }

    RegionalSettingsGroup m_regional{this};
    AppearanceSettingsGroup m_appearance{this};
    IdentitySettingsGroup m_identity{this};
    OnlineStoreSettingsGroup m_onlineStore{this};
    StartupSettingsGroup m_startup{this};
    HomeSettingsGroup m_home{this};
    SupportSettingsGroup m_support{this};
    PrintingSettingsGroup m_printing{this};
    ScannerSettingsGroup m_scanner{this};
    CloudSettingsGroup m_cloud{this};
    WhatsappSettingsGroup m_whatsapp{this};
    ReminderSettingsGroup m_reminders{this};
};
