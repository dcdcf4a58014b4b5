/*
 * Collects IMEI numbers from the phone service's reply and three device properties, then grades
 * them. Numbers are taken both from plain digits and from the hexadecimal words of a parcel dump,
 * with duplicates removed. Extraction asks only for the right length; the checksum and the list of
 * test numbers are applied afterwards, so that a bad number is reported instead of lost. The
 * verdict follows a fixed order: nothing found, then faults, then doubts, then genuine. Reasons
 * are built side by side in Arabic and English.
 */
#include "inspection/rules/imei_check.h"

#include "inspection/text_scan.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype kImeiLength = 15;

using TextScan::isWordChar;
using TextScan::isAsciiDigit;

// Returns -1 for anything that is not a hex digit, which the parcel reader uses to reject a word.
int hexValue(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

void addDecimalRuns(QStringView text, QStringList& found)
{
    TextScan::forEachRun(text, isAsciiDigit, [&found](QStringView run) {
        // The run must have the exact length. A run of 16 digits is dropped rather than cut to 15,
        // since a piece of a longer number is not an IMEI.
        if (run.size() != kImeiLength)
            return;
        const QString number = run.toString();
        if (!found.contains(number))
            found.append(number);
    });
}

// The subscriber service answers with a parcel dump: "0x00000010: 00350033 00390035
// '3.5.9.5.'". Each word is a little-endian 32-bit number holding two UTF-16 code units, so
// the first character of a pair sits in the word's last four hex digits; a code that is not
// an ASCII digit becomes a blank, which keeps numbers of different replies apart.
QString digitsOfParcelWords(QStringView text)
{
    // No separator is put between words, so a number spread over several stays whole: 00350033 and
    // 00390035 decode to "35" and "59", together "3559". A 15-digit number fills eight words, and
    // a zero in the upper half of the last one becomes the blank that ends it.
    QString decoded;
    auto add = [&decoded](int code) {
        decoded.append(code >= 48 && code <= 57 ? QChar(char16_t(code)) : QChar(u' '));
    };
    TextScan::forEachRun(text, isWordChar, [&add](QStringView word) {
        // The length test also drops the offsets, since "0x00000010" is a word of ten characters,
        // and the single characters of the quoted column, which would repeat the digits.
        if (word.size() != 8)
            return;
        std::array<int, 8> nibbles{};
        bool hex = true;
        // Stops at the first character that is not a hex digit, so nibbles may be only partly
        // filled; the word is then discarded before they are used.
        for (qsizetype k = 0; k < 8 && hex; ++k) {
            nibbles[size_t(k)] = hexValue(word[k]);
            hex = nibbles[size_t(k)] >= 0;
        }
        if (!hex)
            return;
        const int high = (nibbles[0] << 12) | (nibbles[1] << 8) | (nibbles[2] << 4) | nibbles[3];
        const int low = (nibbles[4] << 12) | (nibbles[5] << 8) | (nibbles[6] << 4) | nibbles[7];
        // The lower half goes first because it holds the earlier character: 00350033 has 0033, a
        // "3", below 0035, a "5", and reads "35".
        add(low);
        add(high);
    });
    return decoded;
}

} // namespace

QString ImeiCheckResult::reasonsLabel(bool arabicSide) const
{
    const QStringList& reasons = arabicSide ? reasonsAr : reasonsEn;
    // A dash stands for no reasons; otherwise there is one reason per line.
    return reasons.isEmpty() ? u"-"_s : reasons.join(u'\n');
}

namespace ImeiChecks {

QStringList extractImeis(QStringView text)
{
    QStringList found;
    // Both passes fill the same list, so a number that appears as plain digits and again in the
    // dump is kept once, with the plain ones first.
    addDecimalRuns(text, found);
    const QString decoded = digitsOfParcelWords(text);
    if (!decoded.isEmpty())
        addDecimalRuns(decoded, found);
    return found;
}

bool imeiLuhnValid(QStringView text)
{
    if (text.size() != kImeiLength)
        return false;
    int sum = 0;
    for (qsizetype i = 0; i < kImeiLength; ++i) {
        if (!isAsciiDigit(text[i]))
            return false;
        int digit = text[i].unicode() - u'0';
        // With 15 digits the check digit sits at index 14, so the doubled ones are those at odd
        // indexes. Taking 9 from a result above 9 equals adding its two digits: 8 doubles to 16
        // and counts as 7. For "490154203237518" the doubled digits add 30 and the others 30, and
        // 60 passes.
        if (i % 2 == 1) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    return sum % 10 == 0;
}

bool isTestOrRepeatedImei(QStringView imei)
{
    // The checksum does not catch these by itself: "000000000000000" sums to 0 and
    // "004999010640000" to 40, and both pass Luhn.
    static constexpr std::array<std::u16string_view, 6> kTestNumbers{
        u"000000000000000", u"111111111111111", u"123456789012345",
        u"012345678901234", u"004999010640000", u"004400154203000"};
    for (std::u16string_view number : kTestNumbers) {
        if (imei == QStringView(number))
            return true;
    }
    // The length is tested before the first character is read, so an empty text is safe to pass.
    if (imei.size() != kImeiLength || !isAsciiDigit(imei[0]))
        return false;
    return std::all_of(imei.begin(), imei.end(), [first = imei[0]](QChar c) { return c == first; });
}

ImeiCheckResult checkImeis(const QString& imeiBlock, const InspectionProperties& properties)
{
    struct Source
    {
        QString text;
        const char16_t* label;
    };
    // The order here is the order in which the source names are shown.
    const std::array<Source, 4> sources{{
        {imeiBlock, u"ADB phone service"},
        {properties.value(u"ril.gsm.imei"_s), u"getprop ril.gsm.imei"},
        {properties.value(u"persist.radio.imei"_s), u"getprop persist.radio.imei"},
        {properties.value(u"vendor.gsm.serial"_s), u"getprop vendor.gsm.serial"},
    }};

    ImeiCheckResult result;
    QStringList usedSources;
    for (const Source& source : sources) {
        const QStringList found = extractImeis(source.text);
        if (found.isEmpty())
            continue;
        // A source is named as soon as it yields a number, even one that an earlier source already
        // gave.
        usedSources.append(QString::fromUtf16(source.label));
        for (const QString& imei : found) {
            if (!result.imeis.contains(imei))
                result.imeis.append(imei);
        }
    }
    // Sorting makes the list, and the order of the reasons built from it, independent of which
    // source gave a number.
    result.imeis.sort();
    result.sources = usedSources.join(u" \u2022 "_s);

    // Fills the verdict in both languages at once and returns a copy of the result, keeping the
    // numbers and sources gathered above.
    const auto judge = [&result](InspectionSeverity severity, const QString& ar, const QString& en, QStringList reasonsAr,
                                 QStringList reasonsEn) {
        result.severity = severity;
        result.verdictAr = ar;
        result.verdictEn = en;
        result.reasonsAr = std::move(reasonsAr);
        result.reasonsEn = std::move(reasonsEn);
        return result;
    };
    if (result.imeis.isEmpty())
        return judge(InspectionSeverity::Warning, u"غير قابل للتحقق"_s, u"Cannot verify"_s,
                     {u"لم يسمح النظام بقراءة IMEI عبر ADB."_s,
                      u"هذا شائع في إصدارات Android الحديثة ولا يعني أن الرقم مزيف."_s},
                     {u"Android did not allow reading IMEI over ADB."_s,
                      u"This is common on recent Android versions and does not mean the IMEI is fake."_s});

    QStringList faultsAr;
    QStringList faultsEn;
    // One number can earn both reasons: "111111111111111" sums to 22, which fails Luhn, and is a
    // repeated digit as well.
    for (const QString& imei : std::as_const(result.imeis)) {
        if (!imeiLuhnValid(imei)) {
            faultsAr.append(u"IMEI "_s + imei + u" فشل في فحص Luhn."_s);
            faultsEn.append(u"IMEI "_s + imei + u" failed the Luhn check."_s);
        }
        if (isTestOrRepeatedImei(imei)) {
            faultsAr.append(u"IMEI "_s + imei + u" يبدو رقماً تجريبياً أو مكرراً."_s);
            faultsEn.append(u"IMEI "_s + imei + u" looks like a test or repeated number."_s);
        }
    }
    QStringList doubtsAr;
    QStringList doubtsEn;
    // Counts distinct numbers across all sources. Two are accepted, as phones with two SIM slots
    // have one IMEI for each.
    if (result.imeis.size() >= 3) {
        doubtsAr.append(u"تم العثور على أكثر من رقمين IMEI، وهذا يحتاج مراجعة."_s);
        doubtsEn.append(u"More than two IMEI values were found and should be reviewed."_s);
    }

    // Faults outrank doubts, whose reasons are then left out. Testing the English list is enough,
    // because both languages are filled in pairs.
    if (!faultsEn.isEmpty())
        return judge(InspectionSeverity::Issue, u"مشتبه أو مزيف"_s, u"Suspicious or fake"_s, faultsAr, faultsEn);
    if (!doubtsEn.isEmpty())
        return judge(InspectionSeverity::Warning, u"يحتاج مراجعة"_s, u"Needs review"_s, doubtsAr, doubtsEn);
    return judge(InspectionSeverity::Ok, u"حقيقي ظاهرياً"_s, u"Looks genuine"_s,
                 {u"الرقم بصيغة IMEI صحيحة واجتاز فحص Luhn."_s, u"لا توجد مؤشرات تزوير واضحة من بيانات ADB."_s},
                 {u"The number has a valid IMEI format and passed Luhn."_s,
                  u"No obvious spoofing indicator was found from ADB data."_s});
}

} // namespace ImeiChecks
