/*
 * Turns amounts and dates into text for a locale settled in two steps: the preference picks Arabic
 * or English, then the currency locale adds its region. The name that resolveNumberFormatLocale
 * gives is the key to the cached ICU symbols, formatters and currency patterns. Amounts go through
 * a built DecimalFormat or, for plain whole figures, a hand-written grouping path meant to give
 * the same text. Dates are written in ASCII digits first and converted afterwards. The formatter
 * caches are static and unlocked, so they rely on use from one thread.
 */
#include "core/number_date_format.h"

#include "core/icu_text.h"
#include "core/translation.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTimeZone>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <unicode/uloc.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

// Trims and lower-cases before comparing, so " AR " gives "ar"; an empty value gives "auto".
QString normalizeNumberDateFormatPreference(const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v == u"ar" || v == u"en" || v == u"auto")
        return v;
    return u"auto"_s;
}

QString resolvedNumberDateLanguage(const QString& preference, const QString& appLanguage)
{
    const QString p = normalizeNumberDateFormatPreference(preference);
    if (p == u"ar" || p == u"en")
        return p;
    return isArabicLanguage(appLanguage) ? u"ar"_s : u"en"_s;
}

QString resolvedNumberDateLanguage(const RegionalSettings& settings)
{
    return resolvedNumberDateLanguage(settings.numberDateFormatPreference, settings.appLanguage);
}

QString currentLocale(const QString& appLanguage)
{
    return isArabicLanguage(appLanguage) ? u"ar"_s : u"en"_s;
}

namespace {

// The Arabic and English locales with number data of their own. Other regions of these two
// languages (ar_IQ, en_DE ...) use the bare language, so that the whole Arab world shares one
// form with Western digits, and Egypt keeps its Arabic-Indic digits.
const QSet<QString>& arabicAndEnglishNumberLocales()
{
    // The look-up compares names exactly, so entries must be in canonical form.
    static const QSet<QString> locales = {
        u"ar"_s,    u"ar_DZ"_s, u"ar_EG"_s, u"en"_s,    u"en_AU"_s, u"en_CA"_s, u"en_GB"_s,
        u"en_IE"_s, u"en_IN"_s, u"en_MY"_s, u"en_NZ"_s, u"en_SG"_s, u"en_US"_s, u"en_ZA"_s,
    };
    return locales;
}

// Other languages: whatever ICU has number data for.
bool icuHasLocale(const QString& name)
{
    static const QSet<QString> available = [] {
        QSet<QString> set;
        int32_t count = 0;
        const icu::Locale* locales = icu::NumberFormat::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i)
            set.insert(QString::fromLatin1(locales[i].getName()));
        return set;
    }();
    return available.contains(name);
}

// Arabic and English are judged by the fixed list alone, whatever ICU offers: "en_DE" is refused
// here so that it resolves to "en".
bool hasNumberData(const QString& name)
{
    const QString language = name.section(u'_', 0, 0);
    if (language == u"ar" || language == u"en")
        return arabicAndEnglishNumberLocales().contains(name);
    return icuHasLocale(name);
}

// "EN-gb" to "en_GB": language lower case, region upper case, script title case.
QString canonicalLocaleName(const QString& name)
{
    QStringList parts = QString(name).replace(u'-', u'_').split(u'_');
    // After the language, a four-letter part is taken as a script and the rest as a region:
    // "ZH-hant-tw" gives "zh_Hant_TW".
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString& part = parts[i];
        if (i == 0)
            part = part.toLower();
        else if (part.size() == 4)
            part = part.left(1).toUpper() + part.mid(1).toLower();
        else
            part = part.toUpper();
    }
    return parts.join(u'_');
}

// The ICU locale behind a number-format locale. Plain "ar" is pinned to Western digits;
// ICU's own default for it is Arabic-Indic.
icu::Locale icuLocale(const QString& resolved)
{
    if (resolved == u"ar")
        return icu::Locale("ar@numbers=latn");
    return icu::Locale(resolved.toLatin1().constData());
}

// Answers a pointer owned by the cache, which stays valid because entries are never removed, or
// null when ICU could not load the symbols. The null is cached too, so a failing locale is tried
// once.
const icu::DecimalFormatSymbols* symbolsFor(const QString& resolved)
{
    static QHash<QString, std::shared_ptr<icu::DecimalFormatSymbols>> cache;
    auto it = cache.constFind(resolved);
    if (it == cache.constEnd()) {
        UErrorCode status = U_ZERO_ERROR;
        auto symbols = std::make_shared<icu::DecimalFormatSymbols>(icuLocale(resolved), status);
        if (U_FAILURE(status))
            symbols.reset();
        it = cache.insert(resolved, symbols);
    }
    return it->get();
}

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

} // namespace

namespace {

// The last answer of a look-up that depends on its arguments alone, kept per thread: a page
// formats every amount it shows in the one locale, and resolving it again for each (splitting
// names, building candidates, looking them up) cost more than formatting the amount.
template <typename Answer, typename... Keys>
struct LastAnswer
{
    std::tuple<Keys...> keys;
    Answer answer;
    bool known = false;

    template <typename Compute>
    const Answer& of(const Keys&... asked, Compute compute)
    {
        // std::tie compares by reference, so a hit copies no strings. `known` is needed because
        // fresh keys are empty strings: a first question about an empty name would match them and
        // get an answer never computed.
        if (!known || keys != std::tie(asked...)) {
            answer = compute();
            keys = std::make_tuple(asked...);
            known = true;
        }
        return answer;
    }
};

// Goes from the most exact name to the loosest, so a region with data of its own is not lost:
// "en-gb" fails as "en_gb" and matches as "en_GB", while "ar_IQ" fails twice and ends at "ar".
std::optional<QString> resolveNumberFormatLocaleNow(const QString& name)
{
    const QString written = QString(name).trimmed().replace(u'-', u'_');
    if (written.isEmpty())
        return std::nullopt;
    if (hasNumberData(written))
        return written;
    const QString canonical = canonicalLocaleName(written);
    if (hasNumberData(canonical))
        return canonical;
    const QString language = canonical.section(u'_', 0, 0);
    if (!language.isEmpty() && hasNumberData(language))
        return language;
    return std::nullopt;
}

// Tries candidates in order of preference. "en_GB" with "ar" lists "ar_GB", "ar", "en_GB",
// "en_US"; the first already gives "ar", because resolving drops a region without data by itself.
QString localeWithNumberDateLanguageNow(const QString& localeName, const QString& language)
{
    QString name = QString(localeName).trimmed().replace(u'-', u'_');
    if (name.isEmpty())
        name = u"en_US"_s;
    const QStringList parts = name.split(u'_');
    // The last part is taken, not the second, to pass over a script: "zh_Hant_TW" gives "TW".
    const QString region = parts.size() >= 2 ? parts.last().trimmed().toUpper() : QString();
    QStringList candidates;
    if (!region.isEmpty())
        candidates << language + u'_' + region;
    candidates << language << name << u"en_US"_s;
    for (const QString& candidate : candidates) {
        if (const auto resolved = resolveNumberFormatLocaleNow(candidate))
            return *resolved;
    }
    return u"en_US"_s;
}

} // namespace

std::optional<QString> resolveNumberFormatLocale(const QString& name)
{
    thread_local LastAnswer<std::optional<QString>, QString> last;
    return last.of(name, [&name] { return resolveNumberFormatLocaleNow(name); });
}

QString localeWithNumberDateLanguage(const QString& localeName, const QString& language)
{
    thread_local LastAnswer<QString, QString, QString> last;
    return last.of(localeName, language, [&] { return localeWithNumberDateLanguageNow(localeName, language); });
}

QString numberFormattingLocale(const RegionalSettings& settings)
{
    return localeWithNumberDateLanguage(settings.currencyLocale,
                                        resolvedNumberDateLanguage(settings));
}

struct NumberPatternFormat::Kept
{
    // Shared with the formatter cache, so it survives a clearing of that cache.
    std::shared_ptr<icu::DecimalFormat> format;
    // "#,##0" in a locale with consecutive digits: whole figures are written here.
    bool wholeByThrees = false;
    char32_t zero = U'0';
    QString grouping;
    QString minus;
};

namespace {

// The last amounts formatted, by the formatter that made them: a page formats the same
// amounts again each time it follows a write (a total shown twice, the lines left as they
// were), and ICU takes microseconds for each.
struct Formatted
{
    // Compared as an address, never followed; decimalFormatFor empties the array whenever it drops
    // its formatters.
    const icu::DecimalFormat* format = nullptr;
    quint64 bits = 0;
    QString text;
};
std::array<Formatted, 32> recentlyFormatted;
// The slot written next. The array is used as a ring, so the 33rd new amount overwrites the first.
size_t nextRecent = 0;

// A formatter costs far more to build (its symbols are copied and its pattern parsed) than to
// use, and a page formats its amounts in a handful of patterns: each is built once. Everything
// runs on the interface thread.
std::shared_ptr<icu::DecimalFormat> decimalFormatFor(const QString& resolved, const QString& pattern,
                                                     std::optional<int> fractionDigits)
{
    static QHash<QString, std::shared_ptr<icu::DecimalFormat>> formats;
    // The separator keeps the parts from running together, and a missing digit count leaves the
    // last part empty, which differs from "0".
    const QString key = resolved + QChar(0x1F) + pattern + QChar(0x1F)
                        + (fractionDigits ? QString::number(*fractionDigits) : QString());
    std::shared_ptr<icu::DecimalFormat> built = formats.value(key);
    if (built)
        return built;
    const icu::DecimalFormatSymbols* symbols = symbolsFor(resolved);
    if (!symbols)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    built = std::make_shared<icu::DecimalFormat>(toIcu(pattern), *symbols, status);
    if (U_FAILURE(status))
        return nullptr;
    // Setting both minimum and maximum makes the count exact, so 5 with two digits shows two zeros
    // after the point. A negative count is taken as 0.
    if (fractionDigits) {
        built->setMinimumFractionDigits(std::max(0, *fractionDigits));
        built->setMaximumFractionDigits(std::max(0, *fractionDigits));
    }
    // ICU otherwise rounds ties to the even neighbour, turning 2.5 into 2; this gives 3, and -3
    // for -2.5.
    built->setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    // Keeps the cache bounded. Callers hold shared pointers, so formatters in use survive. The
    // kept texts must go too, since a new formatter could be given a freed one's address and match
    // an old entry.
    if (formats.size() >= 64) {
        formats.clear();
        recentlyFormatted.fill({});
    }
    formats.insert(key, built);
    return built;
}

QString formatWith(const icu::DecimalFormat& format, double amount)
{
    // -0.001 would print as "-0.00": a debt of nothing is not negative.
    const int digits = format.getMaximumFractionDigits();
    // Scales the amount to units of the last shown digit. With two digits, -0.001 becomes 0.1,
    // under half a unit, so plain zero is printed; -0.006 becomes 0.6 and still shows as -0.01.
    if (std::abs(amount) * std::pow(10.0, digits) < 0.5)
        amount = 0.0;
    icu::UnicodeString out;
    format.format(amount, out);
    return fromIcu(out);
}

void appendCodePoint(QString& out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

// A finite amount rounded to whole figures as the formatter rounds it (ties away from zero on
// the shortest decimal that reads back as the amount), grouped by threes; none past 2^53,
// where whole doubles are no longer every whole number.
std::optional<QString> wholeFiguresByThrees(const NumberPatternFormat::Kept& kept, double amount)
{
    const double size = std::abs(amount);
    // Written as a negated comparison so that NaN is turned away too.
    if (!(size < 9007199254740992.0))
        return std::nullopt;
    quint64 whole = 0;
    if (size < 0.5) {
        amount = 0.0;  // no minus on an amount that shows as nothing
    } else if (size == std::trunc(size)) {
        whole = quint64(size);
    } else {
        // The first digit after the point decides the rounding: 1234.5 is read as 1234, and the
        // '5' makes it 1235. Working on the decimal text avoids the error that adding 0.5 to a
        // double can bring.
        char text[64];
        const auto [end, error] = std::to_chars(text, text + sizeof text, size, std::chars_format::fixed);
        if (error != std::errc())
            return std::nullopt;
        const char* at = text;
        for (; at != end && *at != '.'; ++at)
            whole = whole * 10 + quint64(*at - '0');
        if (at != end && at + 1 != end && at[1] >= '5')
            ++whole;
    }
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    QString out;
    out.reserve(kept.minus.size() + count + (count / 3) * kept.grouping.size());
    if (amount < 0)
        out += kept.minus;
    // `i` is the number of digits still to come, so a separator follows when it is a positive
    // multiple of three: 1234567 gets one after i = 6 and one after i = 3, giving 1,234,567.
    for (int i = count - 1; i >= 0; --i) {
        appendCodePoint(out, kept.zero + char32_t(digits[i] - '0'));
        if (i > 0 && i % 3 == 0)
            out += kept.grouping;
    }
    return out;
}

} // namespace

// Goes from locale to formatter to kept text, and runs ICU only when this formatter has not met
// the same amount recently. NaN, infinity and a pattern ICU cannot read also give none.
std::optional<QString> formatNumberPattern(const QString& locale, const QString& pattern,
                                           double amount, std::optional<int> fractionDigits)
{
    const auto resolved = resolveNumberFormatLocale(locale);
    if (!resolved || !std::isfinite(amount))
        return std::nullopt;
    const std::shared_ptr<icu::DecimalFormat> built = decimalFormatFor(*resolved, pattern, fractionDigits);
    if (!built)
        return std::nullopt;
    const icu::DecimalFormat& format = *built;
    const quint64 bits = std::bit_cast<quint64>(amount);
    for (const Formatted& f : recentlyFormatted)
        if (f.format == &format && f.bits == bits)
            return f.text;
    Formatted& kept = recentlyFormatted[nextRecent];
    nextRecent = (nextRecent + 1) % recentlyFormatted.size();
    kept = {&format, bits, formatWith(format, amount)};
    return kept.text;
}

// m_kept is set only at the end, so an early return leaves the object unusable.
NumberPatternFormat::NumberPatternFormat(const QString& locale, const QString& pattern,
                                         std::optional<int> fractionDigits)
{
    const auto resolved = resolveNumberFormatLocale(locale);
    if (!resolved)
        return;
    auto kept = std::make_shared<Kept>();
    kept->format = decimalFormatFor(*resolved, pattern, fractionDigits);
    if (!kept->format)
        return;
    // The short path writes nothing but grouped whole figures, so only this pattern without
    // fraction digits may take it. ICU reports -1 as the zero when a locale's digits are not
    // consecutive; such locales stay with the formatter.
    if (pattern == u"#,##0" && fractionDigits.value_or(0) == 0) {
        const icu::DecimalFormatSymbols* symbols = kept->format->getDecimalFormatSymbols();
        const UChar32 zero = symbols ? symbols->getCodePointZero() : -1;
        if (zero >= 0) {
            kept->wholeByThrees = true;
            kept->zero = char32_t(zero);
            kept->grouping = fromIcu(symbols->getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
            kept->minus = fromIcu(symbols->getConstSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
        }
    }
    m_kept = std::move(kept);
}

std::optional<QString> NumberPatternFormat::format(double amount) const
{
    if (!m_kept || !std::isfinite(amount))
        return std::nullopt;
    // wholeFiguresByThrees declines sizes from 2^53 up, and the amount then goes on to ICU.
    if (m_kept->wholeByThrees)
        if (std::optional<QString> figures = wholeFiguresByThrees(*m_kept, amount))
            return figures;
    return formatWith(*m_kept->format, amount);
}

std::optional<QString> currencyPatternForLocale(const QString& locale)
{
    const auto resolved = resolveNumberFormatLocale(locale);
    if (!resolved)
        return std::nullopt;
    // Keyed by the resolved name, so names that resolve alike share an entry. A failure is not
    // kept, and the next call asks ICU again.
    static QHash<QString, QString> cache;
    auto it = cache.constFind(*resolved);
    if (it == cache.constEnd()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> format(
            icu::NumberFormat::createInstance(icuLocale(*resolved), UNUM_CURRENCY, status));
        auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
        if (U_FAILURE(status) || !decimal)
            return std::nullopt;
        icu::UnicodeString pattern;
        decimal->toPattern(pattern);
        it = cache.insert(*resolved, fromIcu(pattern));
    }
    return *it;
}

QString withLocaleDigits(const QString& text, const QString& locale)
{
    const auto resolved = resolveNumberFormatLocale(locale);
    const icu::DecimalFormatSymbols* symbols = resolved ? symbolsFor(*resolved) : nullptr;
    if (!symbols)
        return text;
    const UChar32 zero = symbols->getCodePointZero();
    // Western digits need no change, and with -1 there is no run of digits to count from.
    if (zero == u'0' || zero < 0)
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Each ASCII digit moves by its distance from '0' and other characters stay: for "ar_EG",
        // "2024/05" gives "٢٠٢٤/٠٥".
        if (c >= u'0' && c <= u'9') {
            const char32_t digit = char32_t(zero) + char32_t(c.unicode() - u'0');
            out += QString::fromUcs4(&digit, 1);
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

QString formatLocalMillis(qint64 ms, const QString& pattern, const QString& locale)
{
    // 100,000,000 days of 86,400,000 ms each; the bounds themselves are accepted.
    constexpr qint64 kLimit = 8'640'000'000'000'000LL;
    if (ms > kLimit || ms < -kLimit)
        throw std::out_of_range("time stamp outside the supported date range");
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
    return withLocaleDigits(local.toString(pattern), locale);
}

} // namespace

QString formatDateTimeFromMillis(qint64 ms, const QString& locale)
{
    return formatLocalMillis(ms, u"yyyy/MM/dd"_s, locale);
}

QString formatDateTimeWithClockFromMillis(qint64 ms, const QString& locale)
{
    return formatLocalMillis(ms, u"yyyy/MM/dd HH:mm"_s, locale);
}

int daysInMonth(int year, int month)
{
    // A month outside 1 to 12 makes an invalid QDate, which reports 0 days.
    return QDate(year, month, 1).daysInMonth();
}

QDateTime addMonths(const QDateTime& date, int months)
{
    const QDate d = date.date();
    const int m = d.month() - 1 + months;
    // Integer division rounds toward zero, so months before January need a branch that rounds
    // down. January minus 1 gives m = -1, yearShift = -1 and month = -1 + 12 + 1 = 12, December of
    // the year before.
    const int yearShift = m >= 0 ? m / 12 : -((11 - m) / 12);
    const int year = d.year() + yearShift;
    const int month = m - yearShift * 12 + 1;
    const int day = std::min(d.day(), daysInMonth(year, month));
    return QDateTime(QDate(year, month, day), date.time(), Qt::LocalTime);
}
