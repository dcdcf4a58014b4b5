#pragma once

#include "core/number_date_format.h"
#include "core/regional_settings.h"
#include "core/settings_values.h"
#include "core/feature_setting_codecs.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>
#include <stdexcept>

class WorkshopController;

// What a codec reads from during a settings load: the stored texts, the controller (the
// computer, the feature codecs, the fields of the rows read before) and the texts kept as stored for
// the write-back.
class SettingsReading
{
public:
    SettingsReading(const QHash<QString, QString>& stored, const WorkshopController& workshop,
                    QHash<QString, QString>& kept);

    std::optional<QString> stored(const char* key) const;
    // Absent reads as empty.
    QString text(const char* key) const;
    // The stored text of a setting kept as JSON, when its readers can read it within the limits
    // the import keeps; else empty (the setting's default), with a log line. A store written
    // before those limits were checked may hold one past them.
    QString jsonText(const char* key) const;
    // Keeps a text for the write-back: the row is written back as read until a codec can
    // decode it, or while the value shown differs from the stored one only for the moment.
    void keep(const char* key, const QString& text);

    const WorkshopController& workshop() const { return m_workshop; }
    const FeatureSettingCodecs& codecs() const;
    // The country, currency and locale decided once over their rows together.
    const RegionalSettings& region();

private:
    const QHash<QString, QString>& m_stored;
    const WorkshopController& m_workshop;
    QHash<QString, QString>& m_kept;
    std::optional<RegionalSettings> m_region;
};

// What a codec writes with: the feature codecs, and during a write-back the texts the load kept.
class SettingsWriting
{
public:
    SettingsWriting(const WorkshopController& workshop, const QHash<QString, QString>* kept);

    const FeatureSettingCodecs& codecs() const;
    // The text the load kept for the key; none when a new value is saved.
    std::optional<QString> kept(const char* key) const;

private:
    const WorkshopController& m_workshop;
    const QHash<QString, QString>* m_kept;
};

// Country, currency and locale from their stored rows, starting from `current` (language and
// number-and-date format already read) and the computer's region when no country is stored.
RegionalSettings readRegionalSettings(const SettingsReading& in, const RegionalSettings& current,
                                      const QString& deviceLocale);

// --- codecs ----------------------------------------------------------------------------------
// A codec has `read(in, key, initial)`, the field's value of the stored text (`initial` is the
// row's initial value, which is also its default), and `write(value, out, key)`, the stored
// text of a value. Writes may throw (a feature's codec is missing); reads never do.

struct SettingCodec
{
    // Whether the load writes the row back with its normalised value.
    static constexpr bool kWrittenBack = true;
};

// "1"/"0"; a flag that is off by default is on only for "1", one that is on only off for "0".
struct FlagCodec : SettingCodec
{
    static bool read(SettingsReading& in, const char* key, bool initial);
    static QString write(bool value, const SettingsWriting&, const char*) { return SettingsValues::flagText(value); }
};

// Decimal text; absent or unreadable reads as the default.
struct IntegerCodec : SettingCodec
{
    static qint64 read(SettingsReading& in, const char* key, qint64 initial);
    static QString write(qint64 value, const SettingsWriting&, const char*) { return SettingsValues::integerText(value); }
};

// Read but never written back: the ticket numbering advances this counter straight in the
// store (the start-up migration draws numbers from it between the load and its write-back),
// so writing back the value read at load would move it back.
struct LoadOnlyIntegerCodec : IntegerCodec
{
    static constexpr bool kWrittenBack = false;
};

// An integer brought into its range (a clamp, or the nearest allowed value).
template <int (*Normalise)(qint64)>
struct ClampedIntegerCodec : SettingCodec
{
    static int read(SettingsReading& in, const char* key, int initial)
    {
        return Normalise(SettingsValues::readInteger(in.stored(key), initial));
    }
    static QString write(int value, const SettingsWriting&, const char*) { return SettingsValues::integerText(value); }
};

// Eight lower-case hexadecimal digits; any stored form of a colour reads, opaque.
struct ColourCodec : SettingCodec
{
    static qint64 read(SettingsReading& in, const char* key, qint64 initial);
    static QString write(qint64 value, const SettingsWriting&, const char*) { return SettingsValues::colorText(value); }
};

// The brand colour: fixed, never read; the row is rewritten with it.
struct BrandColourCodec : ColourCodec
{
    static qint64 read(SettingsReading&, const char*, qint64 initial) { return initial; }
};

// The document colour, or the older shared colour row when it is blank.
struct DocumentColourCodec : ColourCodec
{
    static qint64 read(SettingsReading& in, const char* key, qint64 initial);
};

// A text through its normaliser; written as held.
template <QString (*Normalise)(const QString&)>
struct TextCodec : SettingCodec
{
    static QString read(SettingsReading& in, const char* key, const QString&) { return Normalise(in.text(key)); }
    static QString write(const QString& value, const SettingsWriting&, const char*) { return value; }
};

using SettingsValues::asStored;
using SettingsValues::normalizeAppRatingPromptStatus;
using SettingsValues::normalizeDesktopBarcodeScannerMode;
using SettingsValues::normalizeLineEnds;
using SettingsValues::normalizePrinterPaperWidthMm;
using SettingsValues::normalizePrinterRole;
using SettingsValues::normalizeWhatsappFollowUpDays;
using SettingsValues::normalizeWorkshopStoreSlug;
using SettingsValues::trimmed;

// Blank is the computer's language (so the first start fixes it); else "ar", "en" or "ckb".
struct LanguageCodec : TextCodec<asStored>
{
    static QString read(SettingsReading& in, const char* key, const QString& initial);
};

// Blank is the computer's brightness ("light" or "dark"); else "light", "dark" or "system".
struct ThemeCodec : TextCodec<asStored>
{
    static QString read(SettingsReading& in, const char* key, const QString& initial);
};

// Trimmed; blank is the default name in the language just read.
struct WorkshopNameCodec : TextCodec<asStored>
{
    static QString read(SettingsReading& in, const char* key, const QString& initial);
};

// A logo whose file is missing right now (a drive not mounted yet, a file being replaced)
// is not shown, but its stored path is written back for the next start.
struct LogoPathCodec : SettingCodec
{
    static QString read(SettingsReading& in, const char* key, const QString& initial);
    static QString write(const QString& value, const SettingsWriting& out, const char* key);
};

// A label-size preset through the printing subsystem's normaliser ("auto_38" without one).
struct LabelSizeCodec : TextCodec<asStored>
{
    static QString read(SettingsReading& in, const char* key, const QString& initial);
};

// The second printer's paper and label size default to the main printer's.
struct SecondaryPaperWidthCodec : ClampedIntegerCodec<normalizePrinterPaperWidthMm>
{
    static int read(SettingsReading& in, const char* key, int initial);
};
struct SecondaryLabelSizeCodec : TextCodec<asStored>
{
    static QString read(SettingsReading& in, const char* key, const QString& initial);
};

// A known country's code; blank is the workshop's country.
struct WhatsappCountryCodec : TextCodec<asStored>
{
    static QString read(SettingsReading& in, const char* key, const QString& initial);
};

// One value of the region's joint decision.
template <auto Member>
struct RegionCodec : SettingCodec
{
    static auto read(SettingsReading& in, const char*, const auto&) { return in.region().*Member; }
    static QString write(const QString& value, const SettingsWriting&, const char*) { return value; }
    static QString write(bool value, const SettingsWriting&, const char*) { return SettingsValues::flagText(value); }
};
using CountryCodeCodec = RegionCodec<&RegionalSettings::countryCode>;
using CurrencyCodeCodec = RegionCodec<&RegionalSettings::currencyCode>;
using CurrencyLocaleCodec = RegionCodec<&RegionalSettings::currencyLocale>;
using DialCodeCodec = RegionCodec<&RegionalSettings::defaultDialCode>;
using ManualCurrencyOnCodec = RegionCodec<&RegionalSettings::manualCurrencyEnabled>;
using ManualCurrencyCodeCodec = RegionCodec<&RegionalSettings::manualCurrencyCode>;

// JSON with a codec of our own.
template <typename T, T (*Decode)(const QString&), QString (*Encode)(const T&)>
struct JsonCodec : SettingCodec
{
    static T read(SettingsReading& in, const char* key, const T&) { return Decode(in.jsonText(key)); }
    static QString write(const T& value, const SettingsWriting&, const char*) { return Encode(value); }
};
using QuickActionOrderCodec = JsonCodec<QStringList, SettingsValues::decodeDashboardQuickActionOrder,
                                        SettingsValues::encodeDashboardQuickActionOrder>;
using SentTicketsCodec = JsonCodec<QStringList, SettingsValues::decodeWhatsappDeviceFollowUpSentTickets,
                                   SettingsValues::encodeWhatsappDeviceFollowUpSentTickets>;

// JSON with the codec of the feature that owns it, contributed by its module under the row's
// key. Without the codec the field stays empty and the stored text is written back exactly as it
// was, so a setting nobody can read yet is never rewritten; saving a new value needs the codec.
template <typename T>
struct FeatureJsonCodec : SettingCodec
{
    static T read(SettingsReading& in, const char* key, const T&)
    {
        const QString text = in.jsonText(key);
        in.keep(key, text);
        const FeatureSettingCodec* codec = in.codecs().find(key);
        return codec && codec->decode ? codec->decode(text).template value<T>() : T();
    }
    static QString write(const T& value, const SettingsWriting& out, const char* key)
    {
        if (const FeatureSettingCodec* codec = out.codecs().find(key); codec && codec->encode)
            return codec->encode(QVariant::fromValue(value));
        if (auto kept = out.kept(key))
            return *kept;
        throw std::runtime_error(std::string("no codec is installed for the setting ") + key);
    }
};
using FeatureListCodec = FeatureJsonCodec<QVariantList>;
using FeatureMapCodec = FeatureJsonCodec<QVariantMap>;
