/*
 * Checks the workflow analysis at fixed moments around one date: the risk and priority of a
 * ticket, its work time, part matching, the plan across technicians, and the cashier and stock
 * suggestions. Small builders make ordinary records, so an expected number can be traced back to
 * the few fields a case changes. Rules with thresholds run from tables of named cases, while
 * results that need several records together have tests of their own. The tests pass the current
 * time in, as nowMs or a QDateTime, so the expected values do not move with the day of the run.
 * Ticket rules are called directly; the plan tests go through
 * buildLocalWorkflowOrchestratorResult, which joins them.
 */
#include "reports/workflow/rules/workflow_analysis.h"

#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

namespace {

constexpr qint64 kHour = 3'600'000;
constexpr qint64 kDay = 86'400'000;

// Gives wall-clock time in the machine's own zone. The offset moves the date rather than adding
// milliseconds, so at(9, 0, 1) is nine o'clock tomorrow even if the clocks change overnight.
qint64 at(int hour, int minute = 0, int dayOffset = 0)
{
    return QDateTime(QDate(2026, 3, 14).addDays(dayOffset), QTime(hour, minute)).toMSecsSinceEpoch();
}

// An open ticket with a technician, a planned hour and nothing missing: only what a case sets
// adds to its risk.
DeviceModel ticket(const QString& id, qint64 status = 1)
{
    DeviceModel d;
    // The id must be numeric text: toLongLong() returns 0 for anything else, and two such tickets
    // would share an id.
    d.id = id.toLongLong();
    d.ticketId = id;
    d.customerName = QStringLiteral("Sara");
    d.deviceModel = QStringLiteral("iPhone 13");
    // None of the words known to estimateWorkMinutes occurs in this issue, so a case that resets
    // the planned hour gets the default of 95 minutes.
    d.issue = QStringLiteral("Speaker");
    d.status = status;
    // Equal to the largest profit that assess() passes, which gives the ticket the full profit
    // share of its priority.
    d.estimatedCost = 100;
    d.technicianName = QStringLiteral("Rebin");
    d.technicianDurationMin = 60;
    d.createdAt = at(8, 0, -1);
    return d;
}

InventoryItemModel part(qint64 id, const QString& name, const QString& sku, qint64 quantity, qint64 minimum = 0)
{
    InventoryItemModel item;
    item.id = id;
    item.name = name;
    item.sku = sku;
    item.quantity = quantity;
    item.minQuantity = minimum;
    return item;
}

WorkflowRiskEntry assess(const DeviceModel& d, qint64 nowMs, const std::vector<InventoryItemModel>& items = {})
{
    // The matcher and the assessment must get the same list, because a match is a position in that
    // list and not an item id.
    const InventoryPartMatcher matcher(items);
    return assessOpenTicket(d, nowMs, 100, matcher, items);
}

// --- due bands -------------------------------------------------------------------------------

struct DueCase : NamedCase
{
    // Distance from now to the due time, negative when it has passed. Empty leaves the ticket
    // without a due time, which is a band of its own.
    std::optional<qint64> dueOffsetMs;
    // Whole hours rounded down, not toward zero: one millisecond late is already -1, while exactly
    // now is 0.
    std::optional<qint64> hours;
    // Risk of the band before the Ready discount; the test subtracts the 10 itself.
    double startingRisk;
    const char* reason;
};

class DueBand : public ::testing::TestWithParam<DueCase> {};

// A Ready ticket (−10) with everything in place shows the band's starting risk alone.
TEST_P(DueBand, GivesItsStartingRiskAndReason)
{
    const DueCase& c = GetParam();
    const qint64 now = at(10, 30);
    DeviceModel d = ticket(QStringLiteral("1"), 2);
    // Without an offset the field stays unset. Writing now here instead would move the case into
    // the "Due very soon" band.
    if (c.dueOffsetMs)
        d.expectedDeliveryAt = now + *c.dueOffsetMs;
    const WorkflowRiskEntry e = assess(d, now);
    EXPECT_EQ(e.hoursToDue, c.hours);
    // Compared with a tolerance because values such as 36.1 have no exact binary form. For
    // OneMsPast the expected risk is 36.1 − 10 = 26.1.
    EXPECT_NEAR(e.riskPercent, c.startingRisk - 10, 1e-9);
    EXPECT_EQ(e.reasonsEn, QString::fromUtf8(c.reason));
}

// The cases sit on both sides of each edge: 6 and 7 hours, 24 and 25, 48 and 49. The upper edge
// belongs to the nearer band, so 24 hours is still "Due today" with 36 and 25 hours falls to 26.
// Beyond 48 hours a ticket keeps a risk of 18 but gives no reason.
INSTANTIATE_TEST_SUITE_P(Workflow, DueBand, ::testing::Values(
    DueCase{{"NoDueTime"}, std::nullopt, std::nullopt, 23, "No expected delivery date"},
    DueCase{{"OneMsPast"}, -1, -1, 36.1, "Past expected delivery"},
    DueCase{{"TwentyHoursPastIsCapped"}, -20 * kHour, -20, 64, "Past expected delivery"},
    DueCase{{"DueNow"}, 0, 0, 44, "Due very soon"},
    DueCase{{"SixHours"}, 6 * kHour, 6, 44, "Due very soon"},
    DueCase{{"SevenHours"}, 7 * kHour, 7, 36, "Due today"},
    DueCase{{"TwentyFourHours"}, 24 * kHour, 24, 36, "Due today"},
    DueCase{{"TwentyFiveHours"}, 25 * kHour, 25, 26, "Due within 48 hours"},
    DueCase{{"FortyEightHours"}, 48 * kHour, 48, 26, "Due within 48 hours"},
    DueCase{{"FortyNineHours"}, 49 * kHour, 49, 18, ""}), CaseName());

TEST(WorkflowRisk, AdditionsSumAndOnlyThreeReasonsAreKept)
{
    const qint64 now = at(10, 30);
    // Unassigned, diagnosing, no due time, its part missing, water damage (180 minutes).
    DeviceModel d = ticket(QStringLiteral("7"), 0);
    // A name made of spaces counts as no technician, as the third reason below shows.
    d.technicianName = QStringLiteral("   ");
    d.technicianDurationMin.reset();
    d.issue = QStringLiteral("Water damage");
    d.partName = QStringLiteral("Board flex");
    // The part is found in stock by name but has quantity 0, so a match alone does not make it
    // available.
    const WorkflowRiskEntry e = assess(d, now, {part(1, QStringLiteral("Board flex"), QString(), 0)});
    EXPECT_FALSE(e.partAvailable);
    EXPECT_EQ(e.estimatedMinutes, 180);
    // The missing due time gives 23 and the four other conditions add 24, 16, 8 and 6, which makes
    // 77.
    EXPECT_DOUBLE_EQ(e.riskPercent, 23 + 24 + 16 + 8 + 6);
    EXPECT_EQ(e.reasonsEn, QStringLiteral("No expected delivery date • Part not available in inventory • No technician assigned"));
    // Two separators mean three reasons, so the Arabic text is cut at the same length as the
    // English one.
    EXPECT_EQ(e.reasonsAr.count(QStringLiteral(" • ")), 2);

    // A Ready ticket due in 60 hours with everything in place.
    DeviceModel ready = ticket(QStringLiteral("8"), 2);
    // Sixty hours lies past the last band, so the risk is 18 − 10 = 8.
    ready.expectedDeliveryAt = now + 60 * kHour;
    EXPECT_DOUBLE_EQ(assess(ready, now).riskPercent, 8);
}

// Checks the weighted sum behind the priority and its rounding to a whole number. Both tickets
// lack a due time and share the first term, 20.25; the other terms follow status, work time,
// profit and part.
TEST(WorkflowRisk, PriorityRoundsHalvesAwayAndScalesByTheLargestProfit)
{
    const qint64 now = at(10, 30);
    // 45 × 0.45 + 17 + 14 × (1 − 65 / 270) + 14 × 1 + 10 × 1 = 71.88.
    DeviceModel d = ticket(QStringLiteral("1"), 1);
    // Resetting the plan gives the 95 minutes of an unknown issue. The 65 in the sum above is 95 −
    // 30, measured against a span of 270 minutes.
    d.technicianDurationMin.reset();
    const InventoryPartMatcher none({});
    // The third argument is the largest profit among the tickets, here equal to this ticket's 100,
    // so the profit term is the full 14. With 200 below it is 14 × 100 / 200 = 7.
    EXPECT_EQ(assessOpenTicket(d, now, 100, none, {}).priorityScore, 72);
    // Half the largest profit: 71.88 − 7 = 64.88.
    EXPECT_EQ(assessOpenTicket(d, now, 200, none, {}).priorityScore, 65);
    // Part missing, 300 minutes, no profit, Ready: 20.25 + 1.36 + 0 + 0 + 3.5 = 25.11.
    DeviceModel slow = ticket(QStringLiteral("2"), 2);
    // At 300 minutes the time term reaches zero: 14 × (1 − 270 / 270) = 0.
    slow.technicianDurationMin = 300;
    slow.estimatedCost = 0;
    // The matcher has no items, so a named part cannot be found. The part term drops from 10 to
    // 3.5 instead of vanishing.
    slow.partName = QStringLiteral("Unknown thing");
    EXPECT_EQ(assessOpenTicket(slow, now, 100, none, {}).priorityScore, 25);
}

// --- work time ---------------------------------------------------------------------------

struct WorkCase : NamedCase
{
    // Minutes planned for the technician. A positive plan beats the words, up to 720 minutes; a
    // negative one is ignored.
    std::optional<qint64> planned;
    const char* issue;
    const char* part;
    int minutes;
};

class WorkMinutes : public ::testing::TestWithParam<WorkCase> {};

// Issue and part name are both searched, so a word in either can decide the estimate. The default
// ticket is not used here, because its planned hour would hide the words.
TEST_P(WorkMinutes, FollowThePlanThenTheFirstWordFound)
{
    DeviceModel d;
    d.technicianDurationMin = GetParam().planned;
    d.issue = QString::fromUtf8(GetParam().issue);
    d.partName = QString::fromUtf8(GetParam().part);
    EXPECT_EQ(estimateWorkMinutes(d), GetParam().minutes);
}

// The order of the word groups matters: "Board connector" gives 180 although the issue says
// "Screen", which belongs to a shorter group. Words match inside longer ones and in either case,
// so "Basic" counts as "ic" and gives 180 too. A new short word can therefore change estimates for
// unrelated issues.
INSTANTIATE_TEST_SUITE_P(Workflow, WorkMinutes, ::testing::Values(
    WorkCase{{"PlannedThousandIsCapped"}, 1000, "Screen", "", 720},
    WorkCase{{"PlannedWins"}, 45, "Water damage", "", 45},
    WorkCase{{"NegativePlanFallsBackToWords"}, -5, "LCD broken", "", 90},
    WorkCase{{"IcInsideALongerWord"}, std::nullopt, "Basic cleaning", "", 180},
    WorkCase{{"BoardBeforeScreen"}, std::nullopt, "Screen", "Board connector", 180},
    WorkCase{{"PartNameCounts"}, std::nullopt, "Dead", "Battery", 70},
    WorkCase{{"Software"}, std::nullopt, "SOFTWARE update", "", 55},
    WorkCase{{"NothingKnown"}, std::nullopt, "Speaker", "", 95}), CaseName());

struct DayCase : NamedCase
{
    int hour;
    int minute;
    int second;
    // Never negative: from 20:00 on the expected value is 0.
    int left;
};

class WorkingMinutesLeft : public ::testing::TestWithParam<DayCase> {};

TEST_P(WorkingMinutesLeft, CountWholeMinutesToEightInTheEvening)
{
    const DayCase& c = GetParam();
    EXPECT_EQ(remainingWorkMinutesToday(QDateTime(QDate(2026, 3, 14), QTime(c.hour, c.minute, c.second))), c.left);
}

// At 08:00 the result is 660 minutes, eleven hours, so the day is counted from 09:00 even if the
// shop is asked earlier. At 19:50:30 nine and a half minutes remain and the half is dropped.
INSTANTIATE_TEST_SUITE_P(Workflow, WorkingMinutesLeft, ::testing::Values(
    DayCase{{"BeforeOpening"}, 8, 0, 0, 660},
    DayCase{{"TenMinutesLeft"}, 19, 50, 0, 10},
    DayCase{{"RemainderDropped"}, 19, 50, 30, 9},
    DayCase{{"Closing"}, 20, 0, 0, 0},
    DayCase{{"Night"}, 23, 0, 0, 0}), CaseName());

// --- part matching -----------------------------------------------------------------------

struct MatchCase : NamedCase
{
    const char* query;
    // An equal name or code gives 100, a name that contains the query or is contained in it gives
    // 80, and a code containing the query gives 70.
    int score;
};

class PartScore : public ::testing::TestWithParam<MatchCase> {};

// Name and code are handed over in lower case already. How mixed case and outer spaces are handled
// is checked through match() further down.
TEST_P(PartScore, RanksEqualThenNameThenCode)
{
    EXPECT_EQ(InventoryPartMatcher::score(QString::fromUtf8(GetParam().query), QStringLiteral("screen a12"),
                                          QStringLiteral("scr-a12")),
              GetParam().score);
}

// "r-a1" lies inside "scr-a12" but not inside the name, so it reaches the code rule. "screen" lies
// inside the name only and shows the 80 by itself.
INSTANTIATE_TEST_SUITE_P(Workflow, PartScore, ::testing::Values(
    MatchCase{{"EqualName"}, "screen a12", 100},
    MatchCase{{"EqualCode"}, "scr-a12", 100},
    MatchCase{{"NameHoldsQuery"}, "screen", 80},
    MatchCase{{"QueryHoldsName"}, "screen a12 original", 80},
    MatchCase{{"CodeHoldsQuery"}, "r-a1", 70},
    MatchCase{{"Unrelated"}, "battery", 0}), CaseName());

// An empty text is contained in every text. If the blank first item or the blank query were
// scored, "Charging port" or "   " would find a match instead of nothing.
TEST(WorkflowParts, TheFirstOfTheBestMatchIsTakenAndBlankItemsAreSkipped)
{
    const std::vector<InventoryItemModel> items{
        part(1, QString(), QString(), 5),
        part(2, QStringLiteral("Screen A12 copy"), QStringLiteral("X1"), 5),
        part(3, QStringLiteral("Screen A12"), QStringLiteral("X2"), 5),
        part(4, QStringLiteral("Screen A12"), QStringLiteral("X3"), 5),
    };
    const InventoryPartMatcher matcher(items);
    // The result is an index, so 2 means the item with id 3. Item 1 contains the query and scores
    // 80, items 2 and 3 are equal with 100, and the earlier of the two wins.
    EXPECT_EQ(matcher.match(QStringLiteral("  SCREEN a12 ")), std::optional<size_t>(2));
    EXPECT_EQ(matcher.match(QStringLiteral("A12 copy")), std::optional<size_t>(1));
    EXPECT_EQ(matcher.match(QStringLiteral("Charging port")), std::nullopt);
    EXPECT_EQ(matcher.match(QStringLiteral("   ")), std::nullopt);
}

// --- the plan -----------------------------------------------------------------------------

TEST(WorkflowPlan, TheFirstOfTwoTicketsOfOneTechnicianIsLateAtNine)
{
    WorkflowInput in;
    in.nowMs = at(9, 0);
    DeviceModel first = ticket(QStringLiteral("11"));
    first.technicianDurationMin = 90;
    first.expectedDeliveryAt = at(10, 0);
    DeviceModel second = ticket(QStringLiteral("12"));
    second.technicianDurationMin = 90;
    second.expectedDeliveryAt = at(12, 0);
    // Given in the wrong order on purpose: the entries must come back with ticket 11 in front.
    in.openDevices = {second, first};
    const WorkflowOrchestratorResult r = buildLocalWorkflowOrchestratorResult(in);
    ASSERT_EQ(r.riskEntries.size(), 2u);
    EXPECT_EQ(r.riskEntries[0].device.ticketId, QStringLiteral("11"));
    EXPECT_TRUE(r.riskEntries[0].predictedDelayed);
    // A predicted delay lifts risk and priority to at least these values, so the late ticket
    // stands out.
    EXPECT_GE(r.riskEntries[0].riskPercent, 85);
    EXPECT_GE(r.riskEntries[0].priorityScore, 90);
    EXPECT_FALSE(r.riskEntries[1].predictedDelayed);
    EXPECT_EQ(r.predictedDelayedCount, 1);
    EXPECT_EQ(r.summaryEn, QStringLiteral("If you continue with this order, 1 devices may be delayed today."));
    EXPECT_EQ(r.generatedAtMs, in.nowMs);
}

// With no technician there is no queue to add up, so the due day decides: ticket 21 is due at
// 18:00 today and counts as late, ticket 22 is due at 09:00 tomorrow and does not.
TEST(WorkflowPlan, UnassignedTicketsAreLateTodayOnlyAndGetTheLeastLoadedTechnician)
{
    WorkflowInput in;
    in.nowMs = at(10, 0);
    in.unassignedText = QStringLiteral("Unassigned");
    in.nextAvailableText = QStringLiteral("Next available technician");
    DeviceModel today = ticket(QStringLiteral("21"));
    today.technicianName.clear();
    today.expectedDeliveryAt = at(18, 0);
    DeviceModel tomorrow = ticket(QStringLiteral("22"));
    tomorrow.technicianName.clear();
    tomorrow.expectedDeliveryAt = at(9, 0, 1);
    DeviceModel busy = ticket(QStringLiteral("23"));
    busy.technicianName = QStringLiteral("Aram");
    // Aram carries 200 minutes and Dana 30. Even after one more ticket of 60 minutes Dana has 90,
    // so the second move goes to Dana as well, whether or not the first is counted.
    busy.technicianDurationMin = 200;
    DeviceModel light = ticket(QStringLiteral("24"));
    light.technicianName = QStringLiteral("Dana");
    light.technicianDurationMin = 30;
    in.openDevices = {today, tomorrow, busy, light};
    const WorkflowOrchestratorResult r = buildLocalWorkflowOrchestratorResult(in);
    EXPECT_EQ(r.predictedDelayedCount, 1);
    for (const WorkflowRiskEntry& e : r.riskEntries)
        EXPECT_EQ(e.predictedDelayed, e.device.ticketId == QStringLiteral("21")) << e.device.ticketId.toStdString();
    // Both are due within 25 hours; each goes to Dana, the least loaded.
    ASSERT_EQ(r.reassignments.size(), 2u);
    for (const WorkflowReassignmentSuggestion& s : r.reassignments) {
        EXPECT_EQ(s.fromTechnician, QStringLiteral("Unassigned"));
        EXPECT_EQ(s.toTechnician, QStringLiteral("Dana"));
    }
}

// Aram has 6 × 120 = 720 minutes against the 360 left, so work should move away. The four
// unassigned tickets could also be suggested, but relieving an overloaded technician comes first
// and uses up the three places.
TEST(WorkflowPlan, NeverMoreThanThreeMovesAndNoneToAnOverloadedEvening)
{
    WorkflowInput in;
    in.nowMs = at(14, 0);  // 360 minutes left
    in.unassignedText = QStringLiteral("Unassigned");
    for (int i = 0; i < 6; ++i) {
        DeviceModel d = ticket(QString::number(100 + i));
        d.technicianName = QStringLiteral("Aram");
        d.technicianDurationMin = 120;
        in.openDevices.push_back(d);
    }
    for (const char* name : {"Dana", "Hemin", "Karwan"}) {
        // The list already holds six tickets, so the ids run 206, 207, 208 and stay apart from the
        // 100 and 300 ranges.
        DeviceModel d = ticket(QString::number(200 + in.openDevices.size()));
        d.technicianName = QString::fromUtf8(name);
        d.technicianDurationMin = 30;
        in.openDevices.push_back(d);
    }
    for (int i = 0; i < 4; ++i) {
        DeviceModel d = ticket(QString::number(300 + i));
        d.technicianName.clear();
        in.openDevices.push_back(d);
    }
    WorkflowOrchestratorResult r = buildLocalWorkflowOrchestratorResult(in);
    ASSERT_EQ(r.reassignments.size(), 3u);
    for (const WorkflowReassignmentSuggestion& s : r.reassignments)
        EXPECT_EQ(s.fromTechnician, QStringLiteral("Aram"));
    // A move counts toward the receiver's load: 30 + 120 = 150 minutes puts the first receiver
    // behind the others, who still have 30, so the next ticket goes elsewhere.
    EXPECT_NE(r.reassignments[0].toTechnician, r.reassignments[1].toTechnician);

    // At 20:00 every technician with work is overloaded: only the unassigned are suggested.
    in.nowMs = at(20, 0);
    r = buildLocalWorkflowOrchestratorResult(in);
    // Four tickets are unassigned, so the limit of three holds on this path too.
    ASSERT_EQ(r.reassignments.size(), 3u);
    for (const WorkflowReassignmentSuggestion& s : r.reassignments)
        EXPECT_EQ(s.fromTechnician, QStringLiteral("Unassigned"));
}

TEST(WorkflowPlan, NoOpenTicketsSaysSoWithTheCriticalCounts)
{
    WorkflowInput in;
    in.nowMs = at(10, 0);
    WorkflowOrchestratorResult r = buildLocalWorkflowOrchestratorResult(in);
    EXPECT_TRUE(r.riskEntries.empty());
    EXPECT_TRUE(r.reassignments.empty());
    EXPECT_EQ(r.summaryEn, QStringLiteral("No active devices in workflow right now."));
    // Quantity 0 under a minimum of 1 is critical, which switches the summary to its second
    // wording.
    in.inventoryItems = {part(1, QStringLiteral("Screen"), QString(), 0, 1)};
    r = buildLocalWorkflowOrchestratorResult(in);
    EXPECT_EQ(r.summaryEn, QStringLiteral("No active devices right now, but 1 inventory items are critical and need urgent restock."));
}

// --- cashier suggestions -----------------------------------------------------------------

RetailProductModel product(qint64 id, qint64 quantity, qint64 minimum = 0, double cost = 10)
{
    RetailProductModel p;
    p.id = id;
    p.name = QStringLiteral("Product %1").arg(id);
    p.quantity = quantity;
    p.minQuantity = minimum;
    p.costPrice = cost;
    return p;
}

// Total, subtotal and paid amount agree, so the sale carries neither a discount nor a debt that
// could affect a rule.
RetailSaleModel sale(qint64 id, qint64 createdAt, double total, double profit)
{
    RetailSaleModel s;
    s.id = id;
    s.createdAt = createdAt;
    s.total = total;
    s.subtotal = total;
    s.paidAmount = total;
    s.profit = profit;
    return s;
}

struct CashierCase : NamedCase
{
    // Changes an input that has only its time set. It need not set hasRetailSales, which the test
    // derives afterwards.
    std::function<void(WorkflowInput&)> fill;
    const char* title;   // the suggestion looked for; empty: none of `absent`
    // Compared, like critical, when a title is given; otherwise the value is ignored.
    int priority;
    bool critical;
    const char* absent;  // a title that must not appear
};

class CashierRule : public ::testing::TestWithParam<CashierCase> {};

TEST_P(CashierRule, FiresAtItsThreshold)
{
    WorkflowInput in;
    in.nowMs = at(10, 30);
    GetParam().fill(in);
    // Must follow fill(), since the sales do not exist before it.
    in.hasRetailSales = !in.windowSales.empty();
    const std::vector<WorkflowCashierSuggestion> out = buildCashierSuggestions(in);
    // Returns a pointer into out, valid because out lives to the end of the test and is not
    // changed. The title is the key, as other rules may fire for the same input.
    const auto find = [&](const char* title) -> const WorkflowCashierSuggestion* {
        for (const WorkflowCashierSuggestion& s : out)
            if (s.titleEn == QString::fromUtf8(title))
                return &s;
        return nullptr;
    };
    if (*GetParam().title) {
        const WorkflowCashierSuggestion* s = find(GetParam().title);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->priority, GetParam().priority);
        EXPECT_EQ(s->critical, GetParam().critical);
    }
    if (*GetParam().absent) {
        EXPECT_EQ(find(GetParam().absent), nullptr);
    }
}

// Each sale totals 100, so the profit passed in is also the margin in percent. The index is used
// as the minute after nine, which limits count to 60.
void sales(WorkflowInput& in, int count, double margin)
{
    for (int i = 0; i < count; ++i)
        in.windowSales.push_back(sale(i + 1, at(9, i), 100, margin));
}

// Seen from 14 March at 10:30, the first sale lies in the week before last and the second within
// the last seven days. Both earn 10%, and two sales are too few for the margin rule, so the drop
// in turnover is what the cases vary.
void twoWeeks(WorkflowInput& in, double lastWeek)
{
    in.windowSales.push_back(sale(1, at(12, 0, -11), 1000, 100));
    in.windowSales.push_back(sale(2, at(12, 0, -2), lastWeek, lastWeek / 10));
}

// Five pieces in stock and no sale line for any of them: that is what makes these products slow.
void slowMovers(WorkflowInput& in, int count)
{
    for (int i = 0; i < count; ++i)
        in.retailProducts.push_back(product(i + 1, 5));
}

// Neighbouring cases fix the thresholds: five sales are too few for the margin rule and six are
// enough; a fall from 1000 to 800 is no decline, while 700, a drop of 30%, gives priority 90. One
// slow product gives 56 and eight give 84, four points for each further one.
INSTANTIATE_TEST_SUITE_P(Workflow, CashierRule, ::testing::Values(
    CashierCase{{"NothingToLookAt"}, [](WorkflowInput&) {}, "", 0, false, "Cashier stock alert"},
    CashierCase{{"TwoOutOfStock"}, [](WorkflowInput& in) { in.retailProducts = {product(1, 0), product(2, 0)}; },
                "Cashier stock alert", 88, true, ""},
    CashierCase{{"FiveSalesNoMarginRule"}, [](WorkflowInput& in) { sales(in, 5, 10); }, "", 0, false, "Improve profit margin"},
    CashierCase{{"SixSalesAtTenPercent"}, [](WorkflowInput& in) { sales(in, 6, 10); }, "Improve profit margin", 86, false, ""},
    CashierCase{{"EightHundredOfThousandIsNoDecline"}, [](WorkflowInput& in) { twoWeeks(in, 800); }, "", 0, false,
                "Cashier sales decline"},
    CashierCase{{"SevenHundredDropsThirty"}, [](WorkflowInput& in) { twoWeeks(in, 700); }, "Cashier sales decline", 90, false, ""},
    CashierCase{{"FiveHundredDropsFifty"}, [](WorkflowInput& in) { twoWeeks(in, 500); }, "Cashier sales decline", 100, true, ""},
    CashierCase{{"OneSlowMover"}, [](WorkflowInput& in) { slowMovers(in, 1); }, "Slow-moving products", 56, false, ""},
    CashierCase{{"EightSlowMovers"}, [](WorkflowInput& in) { slowMovers(in, 8); }, "Slow-moving products", 84, true, ""},
    CashierCase{{"SoldThirtyOneDaysAgoIsSlow"},
                [](WorkflowInput& in) {
                    in.retailProducts = {product(1, 5)};
                    // At 10:30 this sale is just over 31 days old. It is among the window's sales,
                    // yet too old to keep the product from counting as slow.
                    in.windowSales = {sale(1, at(10, 0, -31), 50, 10)};
                    in.saleLines = {{1, 1, 2}};
                },
                "Slow-moving products", 56, false, ""},
    CashierCase{{"StrongMonth"},
                [](WorkflowInput& in) {
                    in.retailProducts = {product(1, 5, 1)};
                    in.windowSales = {sale(1, at(9, 0), 100, 20)};
                    // This line ties the product to today's sale; without it the product would
                    // count as slow, which the case forbids.
                    in.saleLines = {{1, 1, 1}};
                },
                "Strong cashier performance", 35, false, "Slow-moving products"},
    CashierCase{{"OneLowProductSuppressesStrong"},
                [](WorkflowInput& in) {
                    // A quantity equal to the minimum already counts as low, and one such product
                    // is enough to hold back the praise.
                    in.retailProducts = {product(1, 1, 1)};
                    in.windowSales = {sale(1, at(9, 0), 100, 20)};
                    in.saleLines = {{1, 1, 1}};
                },
                "Cashier stock alert", 69, false, "Strong cashier performance"}), CaseName());

TEST(WorkflowCashier, MessagesCarryTheFiguresAndCriticalSortFirst)
{
    WorkflowInput in;
    in.nowMs = at(10, 30);
    sales(in, 6, 10);
    in.retailProducts = {product(7, 0)};
    in.hasRetailSales = true;
    in.formatMoney = [](double v) { return QStringLiteral("$%1").arg(v, 0, 'f', 2); };
    const std::vector<WorkflowCashierSuggestion> out = buildCashierSuggestions(in);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0].titleEn, QStringLiteral("Cashier stock alert"));
    EXPECT_TRUE(out[0].critical);
    // Searched by title, because only the front place of the critical alert is fixed here.
    const auto margin = std::find_if(out.begin(), out.end(), [](const auto& s) { return s.titleEn == QStringLiteral("Improve profit margin"); });
    ASSERT_NE(margin, out.end());
    // Six sales of 100 with a profit of 10 give 60 / 600 = 10.0%, and none of them has a profit of
    // zero or less.
    EXPECT_EQ(margin->messageEn, QStringLiteral("Last 30-day margin is 10.0% with 0 zero/negative-profit sales. Review pricing and discounts."));
}

// --- inventory suggestions -----------------------------------------------------------------

struct StockCase : NamedCase
{
    qint64 quantity;
    qint64 minimum;
    int openTickets;
    int recentTickets;  // created in the last 45 days, open ones included
    bool suggested;
    int order;
    int urgency;
    bool critical;
    // Empty means the text is not compared.
    const char* reasons;
};

class StockRule : public ::testing::TestWithParam<StockCase> {};

// Builds one item and the tickets that ask for it, then checks the single suggestion or its
// absence. The ticket name differs from the item's in case, so the demand also depends on the
// matcher.
TEST_P(StockRule, OrdersWhatTheTicketsNeed)
{
    const StockCase& c = GetParam();
    WorkflowInput in;
    in.nowMs = at(10, 30);
    in.inventoryItems = {part(1, QStringLiteral("Screen A12"), QStringLiteral("S1"), c.quantity, c.minimum)};
    // One index sets both marks: the first openTickets are open, the first recentTickets are
    // recent, and the two groups overlap from the start. With 2 and 45, both open tickets are
    // recent and 43 more are closed but recent.
    for (int i = 0; i < std::max(c.openTickets, c.recentTickets); ++i) {
        const bool open = i < c.openTickets;
        const bool recent = i < c.recentTickets;
        // Status 3 stands for a ticket that is no longer open. Sixty days puts a ticket outside
        // the 45-day period, while a day is well inside.
        in.partTickets.push_back({QStringLiteral("screen a12"), open ? 1 : 3, recent ? in.nowMs - kDay : in.nowMs - 60 * kDay});
    }
    // It is open and new, so it would raise openDemand above the expected count if unmatched names
    // were charged to an item.
    in.partTickets.push_back({QStringLiteral("Battery X"), 1, in.nowMs});  // matches nothing
    const InventoryPartMatcher matcher(in.inventoryItems);
    const std::vector<WorkflowInventorySuggestion> out = buildInventorySuggestions(in, matcher);
    // Stops the test on a wrong size, since out[0] below must exist.
    ASSERT_EQ(out.size(), c.suggested ? 1u : 0u);
    if (!c.suggested)
        return;
    EXPECT_EQ(out[0].suggestedOrder, c.order);
    EXPECT_EQ(out[0].urgency, c.urgency);
    EXPECT_EQ(out[0].critical, c.critical);
    EXPECT_EQ(out[0].openDemand, c.openTickets);
    EXPECT_EQ(out[0].usageWindowDays, 14);
    if (*c.reasons) {
        EXPECT_EQ(out[0].reasonEn, QString::fromUtf8(c.reasons));
    }
}

// A quantity equal to the minimum is enough for a suggestion, even with an order of 0; parts of
// the reason that are zero, open demand and order, are left out, but expected usage stays. In
// OutWithDemand, 45 tickets in 45 days are one a day. One open ticket against three pieces needs
// nothing.
INSTANTIATE_TEST_SUITE_P(Workflow, StockRule, ::testing::Values(
    StockCase{{"WellStocked"}, 5, 2, 0, 0, false, 0, 0, false, ""},
    StockCase{{"AtItsMinimum"}, 2, 2, 0, 0, true, 0, 52, false, "Current qty: 2 • Expected usage in 14 days: 0"},
    StockCase{{"OutWithDemand"}, 0, 1, 2, 45, true, 20, 100, true,
              "Current qty: 0 • Open devices demand: 2 • Expected usage in 14 days: 16 • Suggested order: 20"},
    StockCase{{"CoveredDemandIsSkipped"}, 3, 1, 1, 0, false, 0, 0, false, ""}), CaseName());

} // namespace
