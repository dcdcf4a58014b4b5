/*
 * Turns stored setting texts into field values during a load, and supplies what the codecs need to
 * write them back. A codec's read takes its row through SettingsReading, which tells an absent row
 * from an empty one and can set a text aside in a map of kept texts. SettingsWriting looks those
 * texts up again during the write-back. Some defaults come from the device or from fields already
 * on the controller, so the order in which rows are loaded matters.
 */
#include "core/settings_codecs.h"

#include "core/setting_tags.h"
#include "core/translation.h"
#include "core/workshop_controller.h"
#include "data/json_limits.h"
#include "platform/device_info.h"
#include "platform/picture_address.h"

#include <QtCore/QDebug>

using namespace SettingsValues;

// Holds references to both maps and the controller, so all three must outlive this object.
SettingsReading::SettingsReading(const QHash<QString, QString>& stored, const WorkshopController& workshop,
                                 QHash<QString, QString>& kept)
    : m_stored(stored), m_workshop(workshop), m_kept(kept)
{
}

std::optional<QString> SettingsReading::stored(const char* key) const
{
    const auto it = m_stored.constFind(QLatin1String(key));
    if (it == m_stored.constEnd())
        return std::nullopt;
    return it.value();
}

QString SettingsReading::text(const char* key) const
{
    return m_stored.value(QLatin1String(key));
}

QString SettingsReading::jsonText(const char* key) const
{
    const QString text = this->text(key);
    const QByteArray utf8 = text.toUtf8();
    // The view borrows the bytes of `utf8`, so that array has to stay a named local until the
    // check returns.
    const std::string problem = jsonTextInValueProblem(std::string_view(utf8.constData(), size_t(utf8.size())));
    if (problem.empty())
        return text;
    qWarning().noquote() << "Setting" << QLatin1String(key) << "holds" << QString::fromStdString(problem)
                         << "and is read as its default";
    return {};
}

void SettingsReading::keep(const char* key, const QString& text)
{
    m_kept.insert(QLatin1String(key), text);
}

const FeatureSettingCodecs& SettingsReading::codecs() const
{
    return m_workshop.settingCodecs();
}

// The first call fixes the result for the life of this object; later changes to the controller's
// regional settings are not picked up. The returned reference points into this object.
const RegionalSettings& SettingsReading::region()
{
    if (!m_region)
        m_region = readRegionalSettings(*this, m_workshop.regional()->settings(), m_workshop.device().localeName());
    return *m_region;
}

SettingsWriting::SettingsWriting(const WorkshopController& workshop, const QHash<QString, QString>* kept)
    : m_workshop(workshop), m_kept(kept)
{
}

const FeatureSettingCodecs& SettingsWriting::codecs() const
{
    return m_workshop.settingCodecs();
}

// A null map and a key missing from the map both give nullopt, while a kept empty text comes back
// as an empty string.
std::optional<QString> SettingsWriting::kept(const char* key) const
{
    if (!m_kept)
        return std::nullopt;
    const auto it = m_kept->constFind(QLatin1String(key));
    if (it == m_kept->constEnd())
        return std::nullopt;
    return it.value();
}

bool FlagCodec::read(SettingsReading& in, const char* key, bool initial)
{
    return readFlag(in.stored(key), initial);
}

qint64 IntegerCodec::read(SettingsReading& in, const char* key, qint64 initial)
{
    return readInteger(in.stored(key), initial);
}

qint64 ColourCodec::read(SettingsReading& in, const char* key, qint64 initial)
{
    return normalizeColorValue(in.text(key), initial);
}

// Only a blank row falls back to the older one: a non-blank text that is no colour goes to the
// normaliser with `initial`, without trying the shared row.
qint64 DocumentColourCodec::read(SettingsReading& in, const char* key, qint64 initial)
{
    QString raw = in.text(key).trimmed();
    if (raw.isEmpty())
        raw = in.text(Setting::appPrimaryColorValue.key).trimmed();
    return normalizeColorValue(raw, initial);
}

QString LanguageCodec::read(SettingsReading& in, const char* key, const QString&)
{
    const QString language = in.text(key).trimmed();
    return normalizeLanguage(language.isEmpty() ? in.workshop().device().localeName() : language);
}

QString ThemeCodec::read(SettingsReading& in, const char* key, const QString&)
{
    const QString theme = in.text(key).trimmed();
    if (!theme.isEmpty())
        return normalizeTheme(theme);
    return in.workshop().device().prefersDarkAppearance() ? QStringLiteral("dark") : QStringLiteral("light");
}

QString WorkshopNameCodec::read(SettingsReading& in, const char* key, const QString&)
{
    const QString name = in.text(key).trimmed();
    return name.isEmpty() ? in.workshop().defaultWorkshopName() : name;
}

QString LogoPathCodec::read(SettingsReading& in, const char* key, const QString&)
{
    const QString path = in.text(key).trimmed();
    // Kept before the file check, so the path survives even when the field ends up empty.
    in.keep(key, path);
    // A logo path carried by a restore may name another machine's share: it is not even looked
    // for (on Windows that connects to the machine), and the field stays empty.
    return isLocalPicturePath(path) && in.workshop().fileExists(path) ? path : QString();
}

QString LogoPathCodec::write(const QString& value, const SettingsWriting& out, const char* key)
{
    // An empty field during the write-back may stand for a missing file, so the kept path wins.
    // When the user clears the logo there is no kept text, and the empty value is stored.
    if (value.isEmpty()) {
        if (auto kept = out.kept(key))
            return *kept;
    }
    return value;
}

namespace {

// The printing feature's preset of a stored text ("auto_38" when none matches), once it is there.
QString labelSize(const SettingsReading& in, const char* key, const QString& value)
{
    // The codec is looked up under the row's own key, so each label-size row needs one of its own.
    // Without it the text is only trimmed and lower-cased: " AUTO_38 " gives "auto_38".
    if (const FeatureSettingCodec* codec = in.codecs().find(key); codec && codec->decode)
        return codec->decode(value).toString();
    const QString text = value.trimmed().toLower();
    return text.isEmpty() ? QStringLiteral("auto_38") : text;
}

} // namespace

QString LabelSizeCodec::read(SettingsReading& in, const char* key, const QString&)
{
    return labelSize(in, key, in.text(key));
}

// The main printer's width serves as the default here, so its row must be loaded first; `initial`
// is ignored.
int SecondaryPaperWidthCodec::read(SettingsReading& in, const char* key, int)
{
    return normalizePrinterPaperWidthMm(readInteger(in.stored(key), in.workshop().settings().printing().printerPaperWidthMm()));
}

// Only an absent row inherits the main printer's size. A row stored as empty goes through
// labelSize, which without a codec gives "auto_38".
QString SecondaryLabelSizeCodec::read(SettingsReading& in, const char* key, const QString&)
{
    const auto stored = in.stored(key);
    return stored ? labelSize(in, key, *stored) : in.workshop().settings().printing().printerLabelSizeId();
}
