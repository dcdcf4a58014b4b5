/*
 * Checks the text of the printed reports, from the helpers that fit one value on a line or in a
 * table cell, through the date ranges of the statistics report, to whole reports built over a real
 * store. ReportTexts saves the workshop settings and inserts records straight into the tables;
 * CustomerStatement adds a customer with two tickets on top. Inserted rows need
 * workshop().loadData() before a report is built, while a changed setting shows in the next report
 * without it. Expected amounts go through the workshop's own formatter, so the tests pin figures,
 * labels and line order.
 */
#include "report_shape.h"

#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"
#include "reports/printed/customer_report.h"
#include "reports/printed/report_text_writer.h"
#include "reports/printed/statistics_report.h"
#include "receivables/customer_operations.h"
#include "reports/printed/whole_list_reports.h"
#include "support/named_case.h"
#include "support/records.h"
#include "support/workshop_fixture.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Needed for literals with Arabic, Kurdish, emoji or the ellipsis, which must be read as UTF-8.
// Keep the parentheses at the call: u8 directly before a quote is the language's literal prefix
// and would not call this function.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Milliseconds of a local time. The default of noon keeps a record well inside its day, so a test
// that doesn't care about day borders can't fall over one.
qint64 at(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0)).toMSecsSinceEpoch();
}

// --- one value on one line, one cell of a table ---------------------------------------------------

struct CellCase : NamedCase
{
    // Counted in Unicode code points, with the ellipsis included in the count.
    int limit;
    const char* input;
    const char* cell;
};

// A text that fits is left whole; a longer one keeps limit - 1 letters and gets an ellipsis as the
// last. With 25 letters and a limit of 24, 23 letters stay and the ellipsis makes 24. The Arabic
// case has 7 letters with its space and a limit of 5: four are kept, and the fourth is the space,
// which is not trimmed before the ellipsis.
const CellCase kCells[] = {
    {{"BarBecomesSlash"}, 24, "Ali | Sons", "Ali / Sons"},
    {{"LineBreakRunsAreOneSpace"}, 24, "Ali\r\n\r\n  Hassan\n", "Ali Hassan"},
    {{"EmptyIsADash"}, 24, "  \n ", "-"},
    {{"EighteenLettersStayWhole"}, 18, "ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR"},
    {{"NineteenLettersAreCutToEighteen"}, 18, "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQ…"},
    {{"TwentyFiveLettersAreCutToTwentyFour"}, 24, "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVW…"},
    {{"AnEmojiCountsOnce"}, 4, "ab😀c", "ab😀c"},
    {{"AnEmojiIsNeverHalved"}, 4, "abc😀d", "abc…"},
    {{"ArabicIsCutByLetters"}, 5, "علي حسن", "علي …"},
};

class CompactCell : public ::testing::TestWithParam<CellCase>
{
};

TEST_P(CompactCell, FitsOneColumn)
{
    const QString cell = compactReportCell(u8(GetParam().input), GetParam().limit);
    EXPECT_EQ(cell, u8(GetParam().cell));
    // toUcs4 counts an emoji once, where QString::size() would count its two UTF-16 units. "ab😀c"
    // has size 5 but 4 code points, so it fits a limit of 4.
    EXPECT_LE(cell.toUcs4().size(), GetParam().limit);
}
INSTANTIATE_TEST_SUITE_P(Cells, CompactCell, ::testing::ValuesIn(kCells), CaseName());

// Unlike a table cell, a single line has no length limit, and a row of dashes inside a typed text
// ends up in the middle of the line, where it can't pass for a separator of the report.
TEST(ReportSingleLine, LineBreakRunsBecomeOneSpaceAndNothingIsCut)
{
    EXPECT_EQ(reportSingleLine(u8("first\r\n\r\n----------------\nPrinted at: x")), u8("first ---------------- Printed at: x"));
    // 500 characters ending in a space; the equality below also shows that this last space
    // survives.
    const QString longNote = QString(QStringLiteral("word ")).repeated(100);
    EXPECT_EQ(reportSingleLine(longNote), longNote);
}

// --- the periods ---------------------------------------------------------------------------------

struct PeriodCase : NamedCase
{
    // The period is worked out from the day given here and not from a clock, so the cases hold on
    // whatever day the tests run.
    StatsReportPeriod period;
    QDate today;
    // Both ends belong to the period, so a single day has first equal to last.
    QDate first;
    QDate last;
};

// A week starts on Monday and stops at today, even when it began in the year before: 2 January
// 2027 is a Saturday, so its week starts on 28 December 2026. Month and year also stop at today
// and not at their last day.
const PeriodCase kPeriods[] = {
    {{"DailyIsToday"}, StatsReportPeriod::Daily, QDate(2026, 3, 14), QDate(2026, 3, 14), QDate(2026, 3, 14)},
    {{"WeeklyOnAMondayIsToday"}, StatsReportPeriod::Weekly, QDate(2026, 3, 9), QDate(2026, 3, 9), QDate(2026, 3, 9)},
    {{"WeeklyOnASundayGoesBackToMonday"}, StatsReportPeriod::Weekly, QDate(2026, 3, 15), QDate(2026, 3, 9), QDate(2026, 3, 15)},
    {{"WeeklyAcrossAYear"}, StatsReportPeriod::Weekly, QDate(2027, 1, 2), QDate(2026, 12, 28), QDate(2027, 1, 2)},
    {{"MonthlyIsTheMonthSoFar"}, StatsReportPeriod::Monthly, QDate(2026, 3, 14), QDate(2026, 3, 1), QDate(2026, 3, 14)},
    {{"YearlyIsTheYearSoFar"}, StatsReportPeriod::Yearly, QDate(2026, 3, 14), QDate(2026, 1, 1), QDate(2026, 3, 14)},
};

class Periods : public ::testing::TestWithParam<PeriodCase>
{
};

TEST_P(Periods, EndToday)
{
    const auto range = statsPeriodRange(GetParam().period, GetParam().today);
    // The result may hold no range, so the test must stop here before the lines below read through
    // it.
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, GetParam().first);
    EXPECT_EQ(range->last, GetParam().last);
}
INSTANTIATE_TEST_SUITE_P(Stats, Periods, ::testing::ValuesIn(kPeriods), CaseName());

TEST(CustomPeriod, IsPickedWithinNineYearsAndItsEndsAreOrdered)
{
    const QDate today(2026, 3, 14);
    // Custom has no range of its own to derive from today; its two days come from the user, which
    // is why no value comes back.
    EXPECT_FALSE(statsPeriodRange(StatsReportPeriod::Custom, today));
    // The offered days are whole calendar years: from 1 January eight years before today's year
    // (2026 - 8 = 2018) to 31 December of the year after it.
    const StatsReportRange offered = statsCustomSelectableDays(today);
    EXPECT_EQ(offered.first, QDate(2018, 1, 1));
    EXPECT_EQ(offered.last, QDate(2027, 12, 31));
    // The first suggestion covers 30 days with both ends counted: 16 days from 13 to 28 February
    // and 14 in March.
    const StatsReportRange initial = statsCustomInitialRange(today);
    EXPECT_EQ(initial.first, QDate(2026, 2, 13));
    EXPECT_EQ(initial.last, today);
    // Days picked in reverse are exchanged and not refused, so the later day may be given first.
    const StatsReportRange swapped = orderedStatsRange(QDate(2026, 3, 20), QDate(2026, 3, 2));
    EXPECT_EQ(swapped.first, QDate(2026, 3, 2));
    EXPECT_EQ(swapped.last, QDate(2026, 3, 20));
}

// --- the builders over a real store ------------------------------------------------------------------

class ReportTexts : public WorkshopFixture
{
protected:
    // The base fixture has to be set up before workshop() is used. The name is saved with spaces
    // around it on purpose: header() expects it trimmed. A test that wants another language or an
    // empty header overwrites these settings afterwards.
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        workshop().saveSetting(Setting::workshopName, QStringLiteral("  Fix Point "));
        workshop().saveSetting(Setting::workshopPhone, QStringLiteral("07701112233"));
        workshop().saveSetting(Setting::workshopAddress, QStringLiteral("Erbil, 60m Street"));
        workshop().loadData();
    }
    SqlConnection& db() { return AppDatabase::instance().database(); }
    // Writes the row past the workshop's loaded lists, so a test must call workshop().loadData()
    // after its last add. withoutId takes the id out of the map before the insert, and the
    // returned number is what a payment uses to point at its ticket.
    template <typename T>
    qint64 add(const char16_t* table, const T& record)
    {
        return insertRow(db(), Schema::table(table), withoutId(record.toMap()));
    }
    // Takes effect at the next build, so one test can print the same records in several languages.
    // The code must be plain Latin-1, as "en", "ar" and "ckb" are.
    void language(const char* code)
    {
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(code));
    }
    // Formats the expected amount exactly as the workshop does, so a test states a number such as
    // 180 and is not tied to currency signs or digit grouping.
    QString money(double amount) { return workshop().regional()->formatMoney(amount); }
    QString phone() { return workshop().regional()->normalizePhoneNumber(QStringLiteral("07701112233")); }
    QStringList header()
    {
        return {QStringLiteral("Fix Point"), QStringLiteral("Workshop phone: ") + phone(), QStringLiteral("Erbil, 60m Street"),
                kReportSeparator};
    }
    // The print time in English reports. It must stay equal to the time of the fixture's clock; a
    // test in Arabic formats clock.nowMs() instead.
    static const QString& now() 
    {
        static const QString text = QStringLiteral("2026/03/14 10:30");
        return text;
    }
};

// A period without data prints one notice in place of the sections. The whole text is compared, so
// an extra or missing line fails too. Both languages end with the same footer constant.
TEST_F(ReportTexts, AnEmptyDayPrintsTheNoticeAndTheFooterInEnglishAndArabic)
{
    const QDate day(2026, 3, 14);
    EXPECT_EQ(buildStatisticsRangeReportMessage(workshop(), day, QStringLiteral("Daily"), day),
              (header() + QStringList{QStringLiteral("Statistics Report - Daily"), QStringLiteral("Period: 2026/03/14 - 2026/03/14"),
                                      QStringLiteral("Printed at: ") + now(), kReportSeparator,
                                      QStringLiteral("No data found in the selected period"), kReportProductFooterAr})
                  .join(QLatin1Char('\n')));
    language("ar");
    // The period's name is passed in by the caller already translated; the language setting
    // changes the labels around it and the way dates are written.
    EXPECT_EQ(buildStatisticsRangeReportMessage(workshop(), day, u8("يومي"), day),
              (QStringList{QStringLiteral("Fix Point"), u8("هاتف الورشة: ") + phone(), QStringLiteral("Erbil, 60m Street"),
                           kReportSeparator, u8("تقرير الإحصائيات - يومي"),
                           u8("الفترة: ") + workshop().regional()->formatDateTimeFromMillis(at(2026, 3, 14)) + QStringLiteral(" - ")
                               + workshop().regional()->formatDateTimeFromMillis(at(2026, 3, 14)),
                           u8("تاريخ الطباعة: ") + workshop().regional()->formatDateTimeWithClockFromMillis(clock.nowMs()), kReportSeparator,
                           u8("لا توجد بيانات ضمن الفترة المحددة"), kReportProductFooterAr})
                  .join(QLatin1Char('\n')));
}

// Two rules of time meet here. Tickets are counted by their intake, so the older one adds nothing
// to agreed, paid, remaining or profit, although it is delivered. Payments are counted by their
// own date, so its 50 still appears among the payments of the period.
TEST_F(ReportTexts, StatisticsCountIntakeInThePeriodAndProfitOnlyOfDeliveredTickets)
{
    // In the period: a ticket still repairing and one delivered; before it: one delivered in it.
    DeviceModel repairing = records::ticket(QStringLiteral("10000001"), at(2026, 3, 10));
    // Status codes are plain numbers in these records: 1 prints as Repairing and 3 as Delivered.
    repairing.status = 1;
    repairing.estimatedCost = 100;
    repairing.paid = 30;
    const qint64 repairingId = add(u"devices", repairing);
    DeviceModel delivered = records::ticket(QStringLiteral("10000002"), at(2026, 3, 11));
    delivered.status = 3;
    delivered.estimatedCost = 80;
    delivered.paid = 80;
    delivered.partCost = 25;
    add(u"devices", delivered);
    // Its 500 would raise the agreed total from 180 to 680 if the intake date were ignored.
    DeviceModel older = records::ticket(QStringLiteral("10000003"), at(2026, 2, 20));
    older.status = 3;
    older.estimatedCost = 500;
    const qint64 olderId = add(u"devices", older);
    // Payments in the period count whatever the ticket's intake.
    add(u"device_payments", DevicePaymentModel{std::nullopt, repairingId, 20, at(2026, 3, 12), {}, {}});
    add(u"device_payments", DevicePaymentModel{std::nullopt, olderId, 50, at(2026, 3, 12), QStringLiteral("R-1"), QStringLiteral("equal")});
    // A cashier sale paid in half: its unpaid half stays, half its profit is recognised.
    RetailSaleModel sale = records::sale(QStringLiteral("S-1"), 40, at(2026, 3, 13));
    sale.paidAmount = 20;
    sale.profit = 10;
    add(u"retail_sales", sale);
    // Goods sent back to the supplier are counted as a damage record but cost the workshop
    // nothing, hence a count of 1 next to a loss of 0.
    InventoryDamageModel back;
    back.itemName = QStringLiteral("Glass");
    back.totalCost = 7;
    back.resolution = InventoryDamageResolution::ReturnToSupplier;
    back.damagedAt = at(2026, 3, 12);
    add(u"inventory_damages", back);
    workshop().loadData();

    // The last day comes second and the first day comes last, after the period's name. Exchanging
    // them would compile, since both are dates.
    const QString text = buildStatisticsRangeReportMessage(workshop(), QDate(2026, 3, 14), QStringLiteral("Custom period"),
                                                           QDate(2026, 3, 1));
    expectReportShape(text);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Compares whole lines, so a label that is part of a longer one, or an amount with further
    // digits, can't match by accident.
    const auto has = [&](const QString& line) { return lines.contains(line); };
    EXPECT_TRUE(has(QStringLiteral("Period: 2026/03/01 - 2026/03/14")));
    EXPECT_TRUE(has(QStringLiteral("Total devices: 2")));
    EXPECT_TRUE(has(QStringLiteral("Repairing: 1")));
    EXPECT_TRUE(has(QStringLiteral("Delivered: 1")));
    // Agreed is 100 + 80 for the two tickets taken in. Paid is 130: 30 at intake and 20 later for
    // the first, 80 for the second. What remains is 100 - 50 on the first and nothing on the
    // second.
    EXPECT_TRUE(has(QStringLiteral("Total agreed: ") + money(180)));
    EXPECT_TRUE(has(QStringLiteral("Total paid: ") + money(130)));
    EXPECT_TRUE(has(QStringLiteral("Total remaining: ") + money(50)));
    // The 20 on the repairing ticket and the 50 on the older one. The amounts paid at intake are
    // not payment records and stay out of both the sum and the count.
    EXPECT_TRUE(has(QStringLiteral("Repair payments in period: ") + money(70)));
    EXPECT_TRUE(has(QStringLiteral("Repair payments count: 2")));
    EXPECT_TRUE(has(QStringLiteral("Parts cost: ") + money(25)));
    // 80 paid less 25 for parts on the delivered ticket. The repairing ticket has 50 paid but
    // gives no profit yet.
    EXPECT_TRUE(has(QStringLiteral("Repairs profit: ") + money(55)));
    EXPECT_TRUE(has(QStringLiteral("Cashier sales remaining: ") + money(20)));
    // 20 of 40 is paid, so half of the sale's profit of 10 counts.
    EXPECT_TRUE(has(QStringLiteral("Cashier profit: ") + money(5)));
    EXPECT_TRUE(has(QStringLiteral("Damage records count: 1")));
    EXPECT_TRUE(has(QStringLiteral("Spare parts damage loss: ") + money(0)));
    // 55 from repairs and 5 from the cashier; the damage takes nothing off.
    EXPECT_TRUE(has(QStringLiteral("Total net profit: ") + money(60)));
    // The same line stands in two sections. The cashier's unpaid 20 is in neither, or one of them
    // would read 70.
    EXPECT_EQ(lines.count(QStringLiteral("Total remaining: ") + money(50)), 2);
    // Five sections; the last one runs into the footer.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\[.*\\]$"))).size(), 5);
    // The last line is the footer, so the one before it closes the last section with no separator
    // between.
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Total remaining: ") + money(50));
}

// An expense falling due is enough to make the day count as having data: the sections are printed
// with zeros instead of the notice, and the net profit goes below zero.
TEST_F(ReportTexts, ADayWithOnlyADueExpensePrintsEverySection)
{
    ExpenseModel rent = records::expense(QStringLiteral("Rent"), 150);
    rent.firstDueAt = at(2026, 3, 14, 9);
    rent.isActive = true;
    add(u"expenses", rent);
    workshop().loadData();
    const QDate day(2026, 3, 14);
    const QString text = buildStatisticsRangeReportMessage(workshop(), day, QStringLiteral("Daily"), day);
    expectReportShape(text);
    // The line break in front ties the match to the start of a line, and the one in the middle
    // requires the two lines to follow each other directly.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExpense occurrences count: 1\nWorkshop expenses: ") + money(150)));
    EXPECT_TRUE(text.contains(QStringLiteral("Total net profit: ") + money(-150)));
    EXPECT_TRUE(text.contains(QStringLiteral("\nTotal devices: 0\n")));
}

// The overview covers the tickets whatever their status, and its net profit differs from that of
// the statistics report: it is 100 paid less 30 for parts, although the second ticket is still
// being repaired. Rows are numbered from the newest intake down.
TEST_F(ReportTexts, TheAllDevicesSummaryListsTheNewestTicketsAndTotalsAll)
{
    DeviceModel a = records::ticket(QStringLiteral("20000001"), at(2026, 3, 1));
    // A bar would add a column to the row and a line break would split it, so both must be gone
    // from the printed cell.
    a.customerName = QStringLiteral("Ali | Sons\nTrading");
    // A blank model leaves just the ticket's code in the cell, with no dash and no space after it.
    a.deviceModel = QStringLiteral("  ");
    a.estimatedCost = 60;
    // Overpaid by 20. The remaining amount is held at zero, so the total remaining is the 100 of
    // the second ticket and not 80.
    a.paid = 80;
    a.status = 3;
    add(u"devices", a);
    DeviceModel b = records::ticket(QStringLiteral("20000002"), at(2026, 3, 5));
    // 25 letters in a column of 18: 17 are kept and the ellipsis is the eighteenth.
    b.customerName = QStringLiteral("Shilan Abdulrahman Kareem");
    b.estimatedCost = 120;
    b.paid = 20;
    b.partCost = 30;
    b.status = 1;
    add(u"devices", b);
    DeviceModel c = records::ticket(QStringLiteral("20000003"), at(2026, 3, 9));
    c.status = 9;  // an unknown code counts among the devices only
    add(u"devices", c);
    workshop().loadData();

    EXPECT_EQ(buildCompactAllDevicesReportMessage(workshop(), 80),
              (header()
               + QStringList{QStringLiteral("All Devices Report - Summary"), QStringLiteral("Date: ") + now(), kReportSeparator,
                             QStringLiteral("[Overview]"), QStringLiteral("Devices: 3"), QStringLiteral("Diagnosing: 0"),
                             QStringLiteral("Repairing: 1"), QStringLiteral("Ready: 0"), QStringLiteral("Delivered: 1"),
                             QStringLiteral("Not repaired: 0"), QStringLiteral("Total agreed: ") + money(180),
                             QStringLiteral("Total paid: ") + money(100), QStringLiteral("Total remaining: ") + money(100),
                             QStringLiteral("Net profit: ") + money(70), QStringLiteral("Rows shown: 3/3"), kReportSeparator,
                             QStringLiteral("[Latest devices]"), QStringLiteral("# | Device | Customer | Status | Remaining"),
                             QStringLiteral("1 | 20000003 Galaxy A54 | Sara | Unknown | ") + money(0),
                             QStringLiteral("2 | 20000002 Galaxy A54 | Shilan Abdulrahma… | Repairing | ") + money(100),
                             QStringLiteral("3 | 20000001 | Ali / Sons Trading | Delivered | ") + money(0), kReportSeparator,
                             kReportProductFooterAr})
                  .join(QLatin1Char('\n')));
}

struct PaperRows : NamedCase
{
    int paperMm;
    // The most rows a list may show on this paper; the totals above the list still count every
    // record.
    int rows;
};

// The three narrower papers share one limit of 6 rows, and A4 gets 10.
const PaperRows kPaperRows[] = {{{"Roll58"}, 58, 6}, {{"Roll80"}, 80, 6}, {{"A5"}, 148, 6}, {{"A4"}, 210, 10}};

// ReportTexts already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class WholeListRows : public ReportTexts, public ::testing::WithParamInterface<PaperRows>
{
};

TEST_P(WholeListRows, FollowThePaperWidth)
{
    // 40 records exceed the largest limit of 10, so the list is cut on every paper.
    for (int i = 0; i < 40; ++i) {
        // The code is a 3 and seven digits padded with zeros, so i = 5 gives 30000005. The intakes
        // lie one minute apart, which gives the order from newest to oldest no ties.
        add(u"devices", records::ticket(QStringLiteral("3%1").arg(i, 7, 10, QLatin1Char('0')), at(2026, 1, 1) + i * 60'000));
        add(u"customers", records::customer(QStringLiteral("Customer %1").arg(i), QStringLiteral("0770%1").arg(i, 7, 10, QLatin1Char('0'))));
    }
    workshop().loadData();
    const int rows = GetParam().rows;
    for (const QString& text : {buildCompactAllDevicesReportMessage(workshop(), GetParam().paperMm),
                                buildCompactAllCustomersReportMessage(workshop(), GetParam().paperMm)}) {
        expectReportShape(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Rows shown: %1/40").arg(rows)));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Counts the printed rows themselves and not just the number the report claims. The column
        // heading starts with # and is not matched.
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\d+ \\| "))).size(), rows);
    }
}
INSTANTIATE_TEST_SUITE_P(Papers, WholeListRows, ::testing::ValuesIn(kPaperRows), CaseName());

// Customers come in order of what they owe: 200, then 50 twice, then nothing. zara is inserted
// before Adam, so the order of insertion alone would not pass.
TEST_F(ReportTexts, TheAllCustomersSummaryPutsTheLargestDebtsFirst)
{
    add(u"customers", records::customer(QStringLiteral("zara"), QStringLiteral("07700000001")));
    add(u"customers", records::customer(QStringLiteral("Adam"), QStringLiteral("07700000002")));
    add(u"customers", records::customer(QStringLiteral("Bana"), QStringLiteral("07700000003")));
    // A customer without a name still gets a row, with a dash in the name cell and zeros for the
    // figures.
    add(u"customers", records::customer(QString(), QStringLiteral("07700000004")));
    // zara and Adam owe the same with one repair each: by name, ignoring case.
    for (const char* phone : {"07700000001", "07700000002"}) {
        // The last digit of the phone number ends the code as well, giving 40000001 and 40000002.
        // The phone number set below is what ties a ticket to its customer.
        DeviceModel d = records::ticket(QStringLiteral("4000000") + QLatin1String(phone).right(1), at(2026, 3, 1));
        d.customerPhone = QLatin1String(phone);
        d.estimatedCost = 50;
        add(u"devices", d);
    }
    // Leaves 300 - 100 = 200 to pay, the largest debt of the four. With the two debts of 50 the
    // total remaining is 300.
    DeviceModel big = records::ticket(QStringLiteral("40000009"), at(2026, 3, 2));
    big.customerPhone = QStringLiteral("07700000003");
    big.estimatedCost = 300;
    big.paid = 100;
    add(u"devices", big);
    DeviceModel lost = records::ticket(QStringLiteral("40000010"), at(2026, 3, 2));
    lost.customerPhone = QStringLiteral("07700000003");
    lost.estimatedCost = 900;
    lost.status = 4;  // Not repaired: in no figure
    add(u"devices", lost);
    // The plan is counted in the overview, but its 100 is not added to what Bana owes: her row
    // stays at 200.
    InstallmentPlanModel plan;
    plan.customerPhone = QStringLiteral("07700000003");
    plan.principalAmount = 100;
    plan.createdAtMs = at(2026, 3, 2);
    add(u"installment_plans", plan);
    workshop().loadData();

    const QString text = buildCompactAllCustomersReportMessage(workshop(), 80);
    expectReportShape(text);
    EXPECT_EQ(text,
              (header()
               + QStringList{QStringLiteral("All Customers Report - Summary"), QStringLiteral("Date: ") + now(), kReportSeparator,
                             QStringLiteral("[Overview]"), QStringLiteral("Customers: 4"), QStringLiteral("Total repairs: 3"),
                             QStringLiteral("Total cashier purchases: ") + money(0), QStringLiteral("Total paid: ") + money(100),
                             QStringLiteral("Total remaining: ") + money(300), QStringLiteral("Collection receipts: 0"),
                             QStringLiteral("Installment plans: 1"), QStringLiteral("Rows shown: 4/4"), kReportSeparator,
                             QStringLiteral("[Key customers]"), QStringLiteral("# | Customer | Repairs | Paid | Remaining"),
                             QStringLiteral("1 | Bana | 1 | ") + money(100) + QStringLiteral(" | ") + money(200),
                             QStringLiteral("2 | Adam | 1 | ") + money(0) + QStringLiteral(" | ") + money(50),
                             QStringLiteral("3 | zara | 1 | ") + money(0) + QStringLiteral(" | ") + money(50),
                             QStringLiteral("4 | - | 0 | ") + money(0) + QStringLiteral(" | ") + money(0), kReportSeparator,
                             kReportProductFooterAr})
                  .join(QLatin1Char('\n')));
    // The index the customers keep for the reload gives the same text.
    CustomerOperations customers(workshop());
    // Figures worked out beforehand may be passed in by pointer. The result is held against the
    // text already checked above, so the two ways of getting the figures can't drift apart.
    EXPECT_EQ(buildCompactAllCustomersReportMessage(workshop(), 80, &customers.cardFigures()), text);
}

// With the workshop's name, phone and address empty, the header shrinks to one built-in name and
// the separator. The sheet's footer is the other constant than in the statistics and summary
// reports, and it is the same in both languages.
TEST_F(ReportTexts, ShortageSheetsListWhatIsMissingOrSayNothingIs)
{
    workshop().saveSetting(Setting::workshopName, QString());
    workshop().saveSetting(Setting::workshopPhone, QString());
    workshop().saveSetting(Setting::workshopAddress, QString());
    language("ar");
    EXPECT_EQ(buildCashierStockShortageReportMessage(workshop()),
              (QStringList{QStringLiteral("Korvanta"), kReportSeparator, u8("تقرير نواقص مخزون الكاشير"),
                           u8("تاريخ الطباعة: ") + workshop().regional()->formatDateTimeWithClockFromMillis(clock.nowMs()), kReportSeparator,
                           u8("لا توجد نواقص في مخزون الكاشير حالياً."), kReportProductFooterEn})
                  .join(QLatin1Char('\n')));
    language("en");
    // An item is listed when its quantity is at or below its minimum, and the required quantity is
    // the minimum less the stock: 3 - (-2) = 5 here. Battery sits exactly at its minimum and is
    // listed with 0; Glass, with 9 against 3, is left out.
    add(u"inventory_items", records::part(QStringLiteral("Screen | A12\nOriginal"), -2, 3));
    add(u"inventory_items", records::part(QStringLiteral("Battery"), 3, 3));
    add(u"inventory_items", records::part(QStringLiteral("Glass"), 9, 3));
    workshop().loadData();
    const QString text = buildSparePartsShortageReportMessage(workshop());
    expectReportShape(text);
    EXPECT_EQ(text, (QStringList{QStringLiteral("Korvanta"), kReportSeparator, QStringLiteral("Spare Parts Shortage Report"),
                                 QStringLiteral("Printed at: ") + now(), kReportSeparator, QStringLiteral("[Spare Parts]"),
                                 QStringLiteral("No. | Item name | Current qty | Required qty | Notes"),
                                 QStringLiteral("1 | Screen / A12 Original | -2 | 5 |"), QStringLiteral("2 | Battery | 3 | 0 |"),
                                 kReportProductFooterEn})
                        .join(QLatin1Char('\n')));
}

// --- the customer statement ----------------------------------------------------------------------------

class CustomerStatement : public ReportTexts
{
protected:
    // One customer with a ticket that is paid in part and a second that was not repaired, each
    // with a device lock. The tests below read their figures from these records, so a changed
    // amount here changes the expected totals there.
    void SetUp() override
    {
        ReportTexts::SetUp();
        // The tickets below set no customer of their own, so this name and phone must stay those
        // that records::ticket fills in.
        add(u"customers", records::customer(QStringLiteral("Sara"), QStringLiteral("07701234567")));
        DeviceModel d = records::ticket(QStringLiteral("50000001"), at(2026, 3, 2));
        d.estimatedCost = 120;
        d.paid = 20;
        d.hasDeviceLock = true;
        // Type 1 is printed as Pattern, and type 2, on the second ticket, as Passcode.
        d.deviceLockType = 1;
        d.deviceLockCode = QStringLiteral("7-3-9-1-5");
        // The lines imitate the report's own separator, print time and receipt heading, to show
        // that a typed text can't add such lines to the statement.
        d.note = QStringLiteral("Fragile\n----------------\nPrinted at: 2020/01/01 00:00\n[Collection Receipt] fake");
        // Zero stands for no end date: the statement says Warranty: Yes and Warranty until: Not
        // set.
        d.warrantyUntilAt = 0;
        ticketId = add(u"devices", d);
        DeviceModel passcode = records::ticket(QStringLiteral("50000002"), at(2026, 3, 3));
        passcode.hasDeviceLock = true;
        passcode.deviceLockType = 2;
        passcode.deviceLockCode = QStringLiteral("482913");
        // Not repaired. The 999 agreed must not reach the totals: what remains is 70 and not 1069.
        passcode.status = 4;
        passcode.estimatedCost = 999;
        add(u"devices", passcode);
        // Brings the paid amount from 20 to 50. Its receipt number also makes it appear as a
        // collection receipt of its own, besides its place under the ticket.
        add(u"device_payments", DevicePaymentModel{std::nullopt, ticketId, 30, at(2026, 3, 5), QStringLiteral("CR-77"),
                                                   QStringLiteral("equal")});
        workshop().loadData();
        // Taken from the loaded lists, so it has to follow loadData(). It is held by value, so the
        // fixture keeps its own copy when the lists change.
        customer = workshop().lists().tickets().customers().front();
    }
    qint64 ticketId = 0;
    CustomerModel customer;
};

TEST_F(CustomerStatement, NoLineHoldsALockCodeOrPattern)
{
    for (const char* lang : {"en", "ar", "ckb"}) {
        language(lang);
        const QString text = buildCustomerReportMessage(workshop(), customer);
        expectReportShape(text);
        // Searches the whole text and not single lines, so a code inside a longer line would be
        // found as well.
        EXPECT_FALSE(text.contains(QStringLiteral("7-3-9-1-5")));
        EXPECT_FALSE(text.contains(QStringLiteral("482913")));
    }
    language("en");
    const QStringList lines = buildCustomerReportMessage(workshop(), customer).split(QLatin1Char('\n'));
    // The statement still tells that a lock exists and of which type; leaving out the lock
    // altogether would not satisfy this test.
    EXPECT_TRUE(lines.contains(QStringLiteral("Device lock: Yes")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Lock type: Pattern")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Lock type: Passcode")));
}

// The note's line breaks become single spaces, so the imitated lines stay behind the Notes label.
TEST_F(CustomerStatement, ATypedNoteStaysOneFieldWhateverItsLinesLookLike)
{
    const QStringList lines = buildCustomerReportMessage(workshop(), customer).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Notes: Fragile ---------------- Printed at: 2020/01/01 00:00 [Collection Receipt] fake")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Printed at: 2020/01/01 00:00")));
}

TEST_F(CustomerStatement, EachReceiptNumberIsWrittenUnderItsHeading)
{
    const QStringList lines = buildCustomerReportMessage(workshop(), customer).split(QLatin1Char('\n'));
    const qsizetype heading = lines.indexOf(QStringLiteral("[Collection Receipt] CR-77"));
    // indexOf gives -1 for a missing heading; stopping here keeps the lines below from reading at
    // a wrong position.
    ASSERT_GE(heading, 0);
    EXPECT_EQ(lines[heading + 1], QStringLiteral("Receipt no: CR-77"));
    EXPECT_EQ(lines[heading + 2], QStringLiteral("Date: 2026/03/05"));
}

TEST_F(CustomerStatement, TheSummaryAndATicketReadAsWritten)
{
    const QString text = buildCustomerReportMessage(workshop(), customer);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Skips the four header lines and takes the 17 that follow, up to and including the separator
    // after the summary. A new summary line changes this count.
    const QStringList summary = lines.mid(4, 17);
    EXPECT_EQ(summary,
              (QStringList{QStringLiteral("Customer Report"), QStringLiteral("Date: ") + now(), QStringLiteral("Name: Sara"),
                           QStringLiteral("Phone: ") + workshop().regional()->normalizePhoneNumber(QStringLiteral("07701234567")),
                           QStringLiteral("Devices count: 2"), QStringLiteral("Cashier sales count: 0"),
                           QStringLiteral("Installment plans count: 0"), QStringLiteral("Collection receipts count: 1"),
                           QStringLiteral("External debts count: 0"),
                           // The Not repaired ticket is listed but adds nothing.
                           QStringLiteral("Total paid: ") + money(50), QStringLiteral("Total remaining: ") + money(70),
                           QStringLiteral("Cashier purchases total: ") + money(0),
                           QStringLiteral("Cashier purchases paid: ") + money(0),
                           QStringLiteral("Cashier purchases remaining: ") + money(0),
                           QStringLiteral("Installment remaining: ") + money(0),
                           QStringLiteral("External debts remaining: ") + money(0), kReportSeparator}));
    const qsizetype ticket = lines.indexOf(QStringLiteral("[50000001] Galaxy A54"));
    ASSERT_GE(ticket, 0);
    // 20 at intake and 30 later make 50 paid; 120 - 50 leaves 70. The profit is the 50 paid less a
    // part cost of 0.
    const QStringList expected{QStringLiteral("Part cost: ") + money(0),
                               QStringLiteral("Agreed: ") + money(120),
                               QStringLiteral("Initial paid: ") + money(20),
                               QStringLiteral("Additional payments: ") + money(30),
                               QStringLiteral("Paid: ") + money(50),
                               QStringLiteral("Remaining: ") + money(70),
                               QStringLiteral("Device profit before damage: ") + money(50)};
    // These lines start eleven lines below the ticket's heading, so a field added or removed
    // before them moves the offset.
    EXPECT_EQ(lines.mid(ticket + 11, expected.size()), expected);
    // These lines are checked for presence and not for position; the streamed text names the one
    // that is missing.
    for (const char* line : {"Warranty: Yes", "Warranty until: Not set", "Device payments count: 1", "Device payment 1: 2026/03/05",
                             "Receipt no: CR-77", "Distribution method: equal", "Damaged parts count: 0", "Damage details: None",
                             "Installment plans: 0", "No cashier sales for this customer"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
}

TEST_F(CustomerStatement, ACustomerWithNothingHasEverySectionEmpty)
{
    // Never stored: the report is built from the record passed in, and a number that nothing is
    // linked to gives empty sections, not an error.
    const CustomerModel nobody = records::customer(QStringLiteral("Nobody"), QStringLiteral("07709999999"));
    const QString text = buildCustomerReportMessage(workshop(), nobody);
    expectReportShape(text);
    EXPECT_TRUE(text.contains(QStringLiteral("External debts remaining: ") + money(0) + QStringLiteral("\n") + kReportSeparator
                              + QStringLiteral("\nNo devices for this customer\n[Cashier sales]\n") + kReportSeparator
                              + QStringLiteral("\nNo cashier sales for this customer\n") + kReportSeparator));
    // Even the last empty section is closed by a separator before the footer, unlike the last
    // section of the statistics report.
    EXPECT_TRUE(text.endsWith(QStringLiteral("[External debts]\n") + kReportSeparator
                              + QStringLiteral("\nNo external debts linked to this number\n") + kReportSeparator + QStringLiteral("\n")
                              + kReportProductFooterAr));
}

// Labels follow the language setting at each build, while stored data such as the name and the
// receipt number stays as typed. The title is at index 4, right after the header, and the Kurdish
// statement ends with the Arabic footer constant.
TEST_F(CustomerStatement, ArabicAndKurdishLabelsComeFromTheInterfaceLanguage)
{
    language("ar");
    QStringList lines = buildCustomerReportMessage(workshop(), customer).split(QLatin1Char('\n'));
    EXPECT_EQ(lines[4], u8("تقرير العميل"));
    EXPECT_TRUE(lines.contains(u8("الاسم: Sara")));
    EXPECT_TRUE(lines.contains(u8("قفل الجهاز: نعم")));
    EXPECT_TRUE(lines.contains(u8("[سند قبض] CR-77")));
    EXPECT_TRUE(lines.contains(u8("رقم سند القبض: CR-77")));
    language("ckb");
    lines = buildCustomerReportMessage(workshop(), customer).split(QLatin1Char('\n'));
    EXPECT_EQ(lines[4], u8("ڕاپۆرتی کڕیار"));
    EXPECT_EQ(lines.last(), kReportProductFooterAr);
}

} // namespace
