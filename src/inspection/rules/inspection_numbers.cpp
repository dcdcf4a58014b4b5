#include "inspection/rules/inspection_numbers.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

std::optional<double> parseDouble(const QString& text)
{
    QString cleaned = text.trimmed();
    cleaned.remove(u',');
    if (cleaned.isEmpty() || cleaned.compare(u"null"_s, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    // "inf", "nan" and readings past the double range read as numbers to toDouble; a count or
    // a voltage never is one, and converting such a value to an integer is undefined.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseInt(const QString& text)
{
    const std::optional<double> value = parseDouble(text);
    if (!value)
        return std::nullopt;
    const double rounded = std::round(*value);
    // -2^63 is the lowest value; 2^63 itself is already one past the highest.
    if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(rounded);
}

std::optional<qint64> parseStrictInteger(QStringView text)
{
    qsizetype start = 0;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+'))
        start = 1;
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString fixedDecimals(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString formatKb(double kilobytes)
{
    const double gigabytes = kilobytes / 1048576.0;
    if (gigabytes >= 1)
        return fixedDecimals(gigabytes, gigabytes >= 100 ? 0 : 1) + u" GB"_s;
    const double megabytes = kilobytes / 1024.0;
    return fixedDecimals(megabytes, megabytes >= 100 ? 0 : 1) + u" MB"_s;
}
