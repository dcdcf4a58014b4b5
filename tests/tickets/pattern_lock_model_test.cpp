/*
 * Drives the pattern model the way a finger does: start() loads a stored pattern, dragTo() feeds
 * points, endDrag() closes the stroke, and selected() or patternValue() gives the nodes in the
 * order they were chosen. The static helpers for parsing, hit areas and bridging are also checked
 * directly. The last part tests how filterTechnicianProfiles() matches and sorts saved
 * technicians.
 */
#include "tickets/pattern_lock_model.h"
#include "tickets/technician_picker_state.h"

#include "support/named_case.h"

#include <gtest/gtest.h>

#include <QtCore/QPointF>

#include <optional>
#include <vector>

namespace {

// Side of the square board. Node 1 is then centred at 310 / 6, about 51.7 on both axes, and a hit
// circle has a radius of 310 / 7.2, about 43.1.
constexpr qreal kSide = 310;

// A point of a stroke: a node's centre, or a free point of the board.
struct StrokePoint
{
    // 0 marks a free point, since nodes count from 1.
    int node = 0;
    QPointF free;
};
StrokePoint at(int node) { return StrokePoint{node, {}}; }
StrokePoint freePoint(qreal x, qreal y) { return StrokePoint{0, QPointF(x, y)}; }

// A stored pattern, the strokes drawn after it and the nodes chosen at the end, in order.
struct DragCase : NamedCase
{
    const char* initial;
    // Each stroke is one press, its moves and a release.
    std::vector<std::vector<StrokePoint>> strokes;
    std::vector<int> expected;
};

class PatternDrags : public ::testing::TestWithParam<DragCase>
{
};

// Replays each stroke on one model, so a later stroke starts from what the earlier ones chose.
TEST_P(PatternDrags, ChooseTheNodesTheStrokeCrosses)
{
    PatternLockModel model;
    model.start(QString::fromUtf8(GetParam().initial));
    for (const auto& stroke : GetParam().strokes) {
        for (const StrokePoint& p : stroke) {
            const QPointF point = p.node ? PatternLockModel::centerForNode(p.node, kSide) : p.free;
            model.dragTo(point.x(), point.y(), kSide);
            // Holds for points between nodes as well: the drag point follows the finger, not the
            // hits.
            EXPECT_TRUE(model.hasDragPoint());
        }
        model.endDrag();
        // Releasing drops the drag point but keeps the chosen nodes.
        EXPECT_FALSE(model.hasDragPoint());
    }
    EXPECT_EQ(model.selected(), GetParam().expected);
}

// A jump over a node takes that node first, unless it is already chosen: 2, 1, 3 adds nothing
// between 1 and 3. With "1-2-3" stored, going to 9 takes 6 and then 9, and going on to 7 takes 8
// and then 7. Pairs with no node exactly halfway, such as 1 and 6, take nothing extra.
const DragCase kDrags[] = {
    // The middle node is taken even when the stroke never enters its circle.
    {{"RowBridged"}, "", {{at(1), at(3)}}, {1, 2, 3}},
    {{"DiagonalBridged"}, "", {{at(1), at(9)}}, {1, 5, 9}},
    {{"AntiDiagonalBridged"}, "", {{at(7), at(3)}}, {7, 5, 3}},
    {{"ColumnBridged"}, "", {{at(2), at(8)}}, {2, 5, 8}},
    {{"KnightMoveUnbridged"}, "", {{at(1), at(6)}}, {1, 6}},
    {{"NeighboursUnbridged"}, "", {{at(2), at(4)}}, {2, 4}},
    {{"BridgeAlreadyChosen"}, "", {{at(2), at(1), at(3)}}, {2, 1, 3}},
    {{"OverAChosenNodeAddsNothing"}, "", {{at(1), at(2), at(1), at(5), at(2)}}, {1, 2, 5}},
    {{"BetweenNodesAddsNothing"}, "", {{freePoint(155, 5), freePoint(5, 155), freePoint(300, 300)}}, {}},
    // A new stroke goes on from the last node: 3 and 9 bridge 6.
    {{"NewDragContinues"}, "", {{at(1), at(3)}, {at(9)}}, {1, 2, 3, 6, 9}},
    {{"ContinuesAStoredPattern"}, "1-2-3", {{at(9), at(7)}}, {1, 2, 3, 6, 9, 8, 7}},
};
INSTANTIATE_TEST_SUITE_P(Strokes, PatternDrags, ::testing::ValuesIn(kDrags), CaseName());

struct InitialCase : NamedCase
{
    const char* text;
    std::vector<int> expected;
};

class PatternInitialText : public ::testing::TestWithParam<InitialCase>
{
};

TEST_P(PatternInitialText, GivesBackTheNodes)
{
    EXPECT_EQ(PatternLockModel::parseInitialPattern(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// Digits run together, as in a passcode, give no nodes, while 0 and other characters separate.
// Opening does not bridge: "1-3" stays 1, 3, though a drag from 1 to 3 would add 2.
const InitialCase kInitialTexts[] = {
    {{"Empty"}, "", {}},
    {{"WrittenByTheDialog"}, "3-5-7-8", {3, 5, 7, 8}},
    {{"PasscodeInOneRun"}, "123456", {}},
    {{"RepeatCountsOnce"}, "1-2-1-3", {1, 2, 3}},
    {{"ZeroSeparates"}, "1020304", {1, 2, 3, 4}},
    {{"AnyOtherSeparator"}, " 9,8 ; 7x", {9, 8, 7}},
    {{"NoBridgingOnOpening"}, "1-3", {1, 3}},
};
INSTANTIATE_TEST_SUITE_P(Texts, PatternInitialText, ::testing::ValuesIn(kInitialTexts), CaseName());

// Three nodes are too few to save and the fourth is enough. Node 6 is next to 9, so the drag adds
// nothing in between.
TEST(PatternLockModel, SavesFromFourNodesInDrawingOrder)
{
    PatternLockModel model;
    model.start(QStringLiteral("5-1-9"));
    EXPECT_FALSE(model.canSave());
    const QPointF six = PatternLockModel::centerForNode(6, kSide);
    model.dragTo(six.x(), six.y(), kSide);
    EXPECT_TRUE(model.canSave());
    EXPECT_EQ(model.patternValue(), QStringLiteral("5-1-9-6"));
    model.clear();
    EXPECT_EQ(model.patternValue(), QString());
    // No endDrag() was called, so clear() itself must have dropped the drag point.
    EXPECT_FALSE(model.hasDragPoint());
}

TEST(PatternLockModel, HitAreasStopAtTheirRadius)
{
    const QPointF centre = PatternLockModel::centerForNode(5, kSide);
    // Repeats the model's own ratio, so the two must change together. Half a unit to either side
    // avoids testing the rounding on the edge itself.
    const qreal radius = kSide / 7.2;
    EXPECT_EQ(PatternLockModel::hitNode(centre + QPointF(radius - 0.5, 0), kSide), std::optional<int>(5));
    EXPECT_EQ(PatternLockModel::hitNode(centre + QPointF(radius + 0.5, 0), kSide), std::nullopt);
    EXPECT_EQ(PatternLockModel::centerForNode(1, kSide), QPointF(kSide / 6, kSide / 6));
    EXPECT_EQ(PatternLockModel::bridgeNode(3, 7), std::optional<int>(5));
    EXPECT_EQ(PatternLockModel::bridgeNode(1, 8), std::nullopt);
}

// --- the saved-technician sheet ----------------------------------------------------------------

struct TechnicianQueryCase : NamedCase
{
    const char* query;
    // Expected names in the order of the list.
    std::vector<const char*> names;
};

class TechnicianSheetSearch : public ::testing::TestWithParam<TechnicianQueryCase>
{
};

TEST_P(TechnicianSheetSearch, ListsTheMatchesMostUsedFirst)
{
    // Out of order on purpose of the sort: the larger number goes first, and equal ones go by
    // name, so Ann comes before bob although bob is given first.
    const std::vector<TechnicianProfile> profiles{
        {QStringLiteral("Sam"), QStringLiteral("07701"), 3}, {QStringLiteral("bob"), QStringLiteral("0750"), 9},
        {QStringLiteral("Ann"), QString(), 9}, {QStringLiteral("ali"), QStringLiteral("0771"), 1}};
    std::vector<QString> names;
    for (const TechnicianProfile& p : filterTechnicianProfiles(profiles, QString::fromUtf8(GetParam().query)))
        names.push_back(p.name);
    std::vector<QString> expected;
    for (const char* name : GetParam().names)
        expected.push_back(QString::fromUtf8(name));
    EXPECT_EQ(names, expected);
}

// Ann has no phone, so "07" leaves her out. "sam 077" finds its two words in different fields, the
// name and the phone.
const TechnicianQueryCase kTechnicianQueries[] = {
    {{"EmptyQueryListsEveryone"}, "", {"Ann", "bob", "Sam", "ali"}},
    {{"PartOfAPhone"}, "07", {"bob", "Sam", "ali"}},
    {{"CapitalsAndBlanks"}, "  ALI ", {"ali"}},
    {{"NameThenPhone"}, "sam 077", {"Sam"}},
    {{"NothingMatches"}, "zz", {}},
};
INSTANTIATE_TEST_SUITE_P(Queries, TechnicianSheetSearch, ::testing::ValuesIn(kTechnicianQueries), CaseName());

} // namespace
