#include "core/money_input_formatter.h"

#include "core/money_format.h"

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// ASCII digits and the first "." only: signs, letters and currency signs disappear.
QString sanitize(const QString& text)
{
    const QString plain = normalizeMoneyText(text);
    QString kept;
    kept.reserve(plain.size());
    bool havePoint = false;
    for (const QChar c : plain) {
        if (c >= u'0' && c <= u'9') {
            kept += c;
        } else if (c == u'.' && !havePoint) {
            kept += c;
            havePoint = true;
        }
    }
    return kept;
}

// Groups the integer part; a trailing "." stays so that decimals can follow, and the
// fraction stays as typed (rounding happens when the amount is used).
QString formatWithGrouping(const QString& s)
{
    const bool endsWithPoint = s.endsWith(u'.');
    const qsizetype point = s.indexOf(u'.');
    QString integer = point < 0 ? s : s.left(point);
    const QString fraction = point < 0 ? QString() : s.mid(point + 1);
    qsizetype zeros = 0;
    while (zeros + 1 < integer.size() && integer.at(zeros) == u'0')
        ++zeros;
    integer.remove(0, zeros);
    if (integer.isEmpty())
        integer = u"0"_s;
    QString grouped;
    grouped.reserve(integer.size() + integer.size() / 3);
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped += u',';
        grouped += integer.at(i);
    }
    if (endsWithPoint)
        return grouped + u'.';
    if (!fraction.isEmpty())
        return grouped + u'.' + fraction;
    return grouped;
}

} // namespace

bool MoneyInputFormatter::exceedsLimit(const QString& text)
{
    if (const std::optional<double> amount = tryParseMoneyText(text))
        return !isStorableMoney(*amount);
    // Digits beyond what a double reads exactly ("9" repeated 400 times) are refused too.
    const QString digits = sanitize(text);
    if (digits.isEmpty() || digits == u"."_s)
        return false;
    const std::optional<double> kept = tryParseMoneyText(digits);
    return !kept || !isStorableMoney(*kept);
}

QString MoneyInputFormatter::format(const QString& text)
{
    const QString plain = normalizeMoneyText(text).trimmed();
    if (plain.contains(u'e', Qt::CaseInsensitive)) {
        // Dropping the exponent's letter would glue its digits to the amount ("1e17" to 117).
        if (const std::optional<double> amount = tryParseMoneyText(plain)) {
            if (!isStorableMoney(*amount))
                return plain;
            QString full = QString::number(std::abs(*amount), 'f', 2);
            if (full.endsWith(u".00"_s))
                full.chop(3);
            return formatWithGrouping(full);
        }
    }
    const QString s = sanitize(text);
    return s.isEmpty() ? QString() : formatWithGrouping(s);
}

MoneyInputValue MoneyInputFormatter::formatEditUpdate(const MoneyInputValue& /*oldValue*/,
                                                      const MoneyInputValue& newValue) const
{
    const QString text = format(newValue.text);
    return {text, int(text.size())};
}
