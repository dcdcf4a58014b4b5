/*
 * Turns errors, grades, device states, widths and values into the texts, colours and sizes a view
 * of the inspection shows. The functions depend only on their arguments, and a few build on one
 * another: card width on the column count, IMEI copying on the digit runs, displayedValue on
 * looksLtr. The directional isolates U+2066 and U+2069 keep left-to-right pieces in order inside
 * Arabic text.
 */
#include "inspection/rules/inspection_view_rules.h"

#include <QtCore/QRegularExpression>

namespace InspectionViewRules {

namespace {

const QString kBadState = QStringLiteral("Bad state: ");

QString removeFirst(QString text, const QString& part)
{
    const qsizetype at = text.indexOf(part);
    if (at >= 0)
        text.remove(at, part.size());
    return text;
}

} // namespace

QString isolateLtr(const QString& text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

// The codes are searched for anywhere in the text and the first match in this order wins, so a
// text that holds both adb_not_found and adb_timeout is reported as the former. Text without a
// known code comes back untranslated, less its prefix.
QString friendlyError(const QString& errorText, const InspectionTranslate& tr, bool isolate)
{
    if (errorText.contains(QLatin1String("adb_not_found"))) {
        QString message = tr(QStringLiteral("لم يتم العثور على ADB. ثبّت Android Platform Tools أو أضف adb إلى PATH."),
                             QStringLiteral("ADB was not found. Install Android Platform Tools or add adb to PATH."));
        // What is left beside the code is shown below the message: "Bad state: adb_not_found
        // /usr/bin/adb" leaves "/usr/bin/adb".
        const QString rest = removeFirst(removeFirst(errorText, kBadState), QStringLiteral("adb_not_found")).trimmed();
        if (!rest.isEmpty()) {
            QStringList lines = rest.split(u'\n');
            // Each line gets its own isolate, because a line feed ends a bidi paragraph and with
            // it any open isolate.
            if (isolate) {
                for (QString& line : lines)
                    line = isolateLtr(line);
            }
            message += u'\n' + lines.join(u'\n');
        }
        return message;
    }
    if (errorText.contains(QLatin1String("adb_no_authorized_device")))
        return tr(QStringLiteral("لا يوجد جهاز Android مصرح. وصل الجهاز، فعّل USB Debugging، ثم وافق على نافذة RSA في الهاتف."),
                  QStringLiteral("No authorized Android device. Connect it, enable USB Debugging, then accept the RSA prompt on the phone."));
    if (errorText.contains(QLatin1String("unauthorized")))
        return tr(QStringLiteral("الجهاز متصل لكنه غير مصرح. وافق على رسالة السماح من الهاتف."),
                  QStringLiteral("The device is connected but unauthorized. Accept the authorization prompt on the phone."));
    if (errorText.contains(QLatin1String("adb_timeout")))
        return tr(QStringLiteral("انتهت مهلة ADB. أعد توصيل الكابل وجرب مرة أخرى."),
                  QStringLiteral("ADB timed out. Reconnect the cable and try again."));
    return removeFirst(errorText, kBadState);
}

QString severityLabel(InspectionSeverity severity, const InspectionTranslate& tr)
{
    switch (severity) {
    case InspectionSeverity::Ok:
        return tr(QStringLiteral("سليم"), QStringLiteral("OK"));
    case InspectionSeverity::Warning:
        return tr(QStringLiteral("تحذير"), QStringLiteral("Warning"));
    case InspectionSeverity::Issue:
        break;
    }
    // Issue, and a value outside the enum, end up here.
    return tr(QStringLiteral("مشكلة"), QStringLiteral("Issue"));
}

QRgb severityColor(InspectionSeverity severity)
{
    switch (severity) {
    case InspectionSeverity::Ok:
        return 0xFF16A34A;
    case InspectionSeverity::Warning:
        return 0xFFF59E0B;
    case InspectionSeverity::Issue:
        break;
    }
    return 0xFFDC2626;
}

QRgb deviceStateColor(const QString& state)
{
    if (state == QLatin1String("device"))
        return 0xFF16A34A;
    if (state == QLatin1String("unauthorized"))
        return 0xFFF59E0B;
    // Every other state, such as "offline", and an empty one too.
    return 0xFFDC2626;
}

bool headerSideBySide(qreal innerWidth)
{
    return innerWidth >= kHeaderSideBySideWidth;
}

int dashboardColumns(qreal width)
{
    if (width >= 1320)
        return 3;
    if (width >= 820)
        return 2;
    return 1;
}

// Gaps lie only between cards: two columns give up one gap, three give up two, and a single card
// takes the full width.
qreal dashboardCardWidth(qreal width)
{
    const int columns = dashboardColumns(width);
    return (width - (columns - 1) * kDashboardGap) / columns;
}

bool looksLtr(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    bool latin = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // One character of the Arabic block decides at once, even after Latin text. Without any, a
        // single letter, digit or listed mark is enough: "85%" counts as left-to-right, "%" alone
        // does not.
        if (u >= 0x0600 && u <= 0x06FF)
            return false;
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'.'
            || u == u'/' || u == u':' || u == u'-')
            latin = true;
    }
    return latin;
}

QStringList imeiRuns(const QString& value)
{
    // The same reading as a regular expression \d{15} over ASCII digits, left to right.
    QStringList runs;
    qsizetype length = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value.at(i).unicode();
        if (u >= u'0' && u <= u'9') {
            if (++length == 15) {
                // The run began 14 characters back. Resetting the length keeps runs from
                // overlapping, so 30 digits in a row give two runs, and 16 give the first 15.
                runs.append(value.mid(i - 14, 15));
                length = 0;
            }
        } else {
            length = 0;
        }
    }
    return runs;
}

bool canCopyImei(const QString& label, const QString& value)
{
    return label == QLatin1String("IMEI") && !imeiRuns(value).isEmpty();
}

QString displayedValue(const QString& value, bool rightToLeft)
{
    // Text that is left-to-right as a whole is returned without isolates; only mixed or Arabic
    // text needs its 15-digit runs wrapped.
    if (!rightToLeft || looksLtr(value))
        return value;
    static const QRegularExpression run(QStringLiteral("([0-9]{15})"));
    QString shown = value;
    shown.replace(run, QChar(0x2066) + QStringLiteral("\\1") + QChar(0x2069));
    return shown;
}

} // namespace InspectionViewRules
