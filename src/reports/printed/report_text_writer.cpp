/*
 * Builds a report as a list of finished lines and turns typed text into a form that cannot break
 * that list. A report opens with the workshop block, adds its lines in printing order, ends with
 * one of the two footers and then takes the joined text. A line once added is not changed later,
 * so the order of calls is the order on paper. Language, money and date formats all come from the
 * workshop controller the writer was made with.
 */
#include "reports/printed/report_text_writer.h"

#include "core/workshop_controller.h"
#include "platform/clock.h"
#include "printing/report_text.h"
#include "reports/rules/profit_ledger.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

namespace {

const QRegularExpression& lineBreakRuns()
{
    // A run counts as one match, so a Windows line end, which is two characters, gives one space
    // and not two.
    static const QRegularExpression runs(QStringLiteral("[\\r\\n]+"));
    return runs;
}

const QRegularExpression& blankRuns()
{
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    return runs;
}

} // namespace

QString reportSingleLine(const QString& value)
{
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString out = value;
    out.replace(lineBreakRuns(), QStringLiteral(" "));
    return out;
}

QString compactReportCell(const QString& text, int maxCharacters)
{
    QString cell = text;
    // A bar inside a cell would read as a column border, because table rows are joined with bars.
    cell.replace(QLatin1Char('|'), QLatin1Char('/'));
    cell.replace(lineBreakRuns(), QStringLiteral(" "));
    cell.replace(blankRuns(), QStringLiteral(" "));
    cell = cell.trimmed();
    // The length is taken after the cleaning and in code points, so a character stored as two
    // UTF-16 units counts once and is not cut in half. With a limit of 24, a text of 24 stays
    // whole and one of 25 keeps 23 and the ellipsis.
    const QList<uint> points = cell.toUcs4();
    if (points.size() <= maxCharacters)
        return cell.isEmpty() ? QStringLiteral("-") : cell;
    const int keep = std::max(0, maxCharacters - 1);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), keep) + QChar(0x2026);
}

// Only a reference is kept, so the controller must outlive the writer.
ReportTextWriter::ReportTextWriter(const WorkshopController& workshop) : m_workshop(workshop) {}

QString ReportTextWriter::tr(const char* ar, const char* en) const
{
    return m_workshop.tr(QString::fromUtf8(ar), QString::fromUtf8(en));
}

void ReportTextWriter::workshopHeader()
{
    const ReportWorkshopIdentity identity = reportWorkshopIdentity(m_workshop);
    line(identity.name);
    if (!identity.phone.isEmpty())
        field(tr("هاتف الورشة", "Workshop phone"), identity.phone);
    if (!identity.address.isEmpty())
        line(identity.address);
    rule();
}

void ReportTextWriter::rule()
{
    m_lines << kReportSeparator;
}

void ReportTextWriter::line(const QString& text)
{
    m_lines << reportSingleLine(text);
}

void ReportTextWriter::printedAt()
{
    field(tr("تاريخ الطباعة", "Printed at"), nowText());
}

void ReportTextWriter::section(const QString& heading)
{
    m_lines << QLatin1Char('[') + reportSingleLine(heading) + QLatin1Char(']');
}

void ReportTextWriter::item(const QString& kind, const QString& name)
{
    m_lines << QLatin1Char('[') + reportSingleLine(kind) + QStringLiteral("] ") + reportSingleLine(name);
}

void ReportTextWriter::field(const QString& label, const QString& value)
{
    m_lines << label + QStringLiteral(": ") + reportSingleLine(value);
}

void ReportTextWriter::numberedField(const QString& label, int number, const QString& value)
{
    m_lines << label + QLatin1Char(' ') + QString::number(number) + QStringLiteral(": ") + reportSingleLine(value);
}

void ReportTextWriter::tableRow(const QStringList& cells)
{
    // The cells are joined as given, so typed text has to go through compactReportCell first, or a
    // bar in it would add a column.
    m_lines << cells.join(QStringLiteral(" | "));
}

void ReportTextWriter::footer()
{
    m_lines << kReportProductFooterAr;
}

void ReportTextWriter::shortageFooter()
{
    m_lines << kReportProductFooterEn;
}

QString ReportTextWriter::text() const
{
    return m_lines.join(QLatin1Char('\n'));
}

QString ReportTextWriter::money(double amount) const
{
    return m_workshop.regional()->formatMoney(amount);
}

QString ReportTextWriter::moneyOfCents(qint64 cents) const
{
    return m_workshop.regional()->formatMoney(centsToMoney(cents));
}

QString ReportTextWriter::count(qint64 value)
{
    return QString::number(value);
}

QString ReportTextWriter::nowText() const
{
    return m_workshop.regional()->formatDateTimeWithClockFromMillis(Clock::instance().nowMs());
}

QString ReportTextWriter::dayText(const QDate& day) const
{
    // The formatter takes milliseconds, so the day is passed as its local midnight.
    return m_workshop.regional()->formatDateTimeFromMillis(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
}

QString ReportTextWriter::date(qint64 ms) const
{
    return ms > 0 ? m_workshop.regional()->formatDateTimeFromMillis(ms) : tr("غير محدد", "Not set");
}

QString ReportTextWriter::textOrNone(const QString& text) const
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? none() : trimmed;
}

QString ReportTextWriter::dateOrNone(std::optional<qint64> ms) const
{
    // A missing time becomes 0, which date shows as "Not set" and not as the text of none.
    return date(ms.value_or(0));
}

QString ReportTextWriter::phoneOrNone(const QString& phone) const
{
    const QString shown = m_workshop.regional()->normalizePhoneNumber(phone);
    return shown.isEmpty() ? none() : shown;
}

QString ReportTextWriter::yesNo(bool value) const
{
    return value ? tr("نعم", "Yes") : tr("لا", "No");
}

QString ReportTextWriter::none() const
{
    return tr("لا يوجد", "None");
}
