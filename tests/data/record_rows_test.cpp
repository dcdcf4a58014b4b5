#include "data/record_rows.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <random>
#include <span>
#include <vector>

namespace {

// A row that counts the live ones, so that a row moved without being destroyed, or destroyed
// twice, shows as a wrong count; its text is a shared string, as the records' are.
struct CountedRow
{
    static inline int live = 0;
    qint64 id = 0;
    QString text;

    CountedRow() { ++live; }
    CountedRow(qint64 i) : id(i), text(QString::number(i)) { ++live; }
    CountedRow(const CountedRow& o) : id(o.id), text(o.text) { ++live; }
    CountedRow(CountedRow&& o) noexcept : id(o.id), text(std::move(o.text)) { ++live; o.id = -1; }
    CountedRow& operator=(const CountedRow&) = default;
    CountedRow& operator=(CountedRow&& o) noexcept
    {
        id = o.id;
        text = std::move(o.text);
        o.id = -1;
        return *this;
    }
    ~CountedRow() { --live; }
};

// A row the list may move as bytes, as it moves the products: it counts nothing itself, so
// every row's text shares one string, whose reference count is then the live rows' count
// (plus the string itself): a row shifted as bytes and destroyed as well, or left behind
// undestroyed, shows as a wrong count.
struct RelocatedRow
{
    static inline QString shared = QString(24, QLatin1Char('r'));
    qint64 id = 0;
    QString text;

    RelocatedRow() : text(shared) {}
    RelocatedRow(qint64 i) : id(i), text(shared) {}
    static int live() { return shared.data_ptr().d_ptr()->ref_.loadRelaxed() - 1; }
};

} // namespace

Q_DECLARE_TYPEINFO(RelocatedRow, Q_RELOCATABLE_TYPE);

namespace {

static_assert(QTypeInfo<RelocatedRow>::isRelocatable && !QTypeInfo<CountedRow>::isRelocatable);

int liveRows(const CountedRow*) { return CountedRow::live; }
int liveRows(const RelocatedRow*) { return RelocatedRow::live(); }
void resetLive(const CountedRow*) { CountedRow::live = 0; }
void resetLive(const RelocatedRow*) {}

template <typename Row>
std::vector<qint64> idsOf(std::span<const Row> rows)
{
    std::vector<qint64> ids;
    for (const Row& row : rows) {
        if constexpr (std::is_same_v<Row, CountedRow>)
            EXPECT_EQ(row.text, QString::number(row.id)) << "a row lost its text in a move";
        else
            EXPECT_EQ(row.text, RelocatedRow::shared) << "a row lost its text in a move";
        ids.push_back(row.id);
    }
    return ids;
}

// Puts rows in and takes them out where a newest-first list does (mostly at its front), and
// anywhere else, against a vector doing the same: rows moved one by one and rows moved as
// bytes alike.
template <typename Row>
class RecordRowsOf : public ::testing::Test
{
};
using RowKinds = ::testing::Types<CountedRow, RelocatedRow>;
TYPED_TEST_SUITE(RecordRowsOf, RowKinds);

TYPED_TEST(RecordRowsOf, FollowsAVectorThroughInsertsAndErasesAnywhere)
{
    using CountedRow = TypeParam;
    const CountedRow* kind = nullptr;
    struct Case
    {
        const char* name;
        size_t startRows;
        int frontShare;  // of 10 inserts, how many go to the front
    };
    const Case cases[] = {
        {"empty list, inserts everywhere", 0, 0},
        {"read list, new rows at the front", 1000, 9},
        {"read list, anywhere", 300, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetLive(kind);
        {
            std::mt19937 random(7);
            RecordRows<CountedRow> rows;
            rows.reserve(c.startRows, 16);
            std::vector<qint64> model;
            qint64 next = 1;
            for (size_t i = 0; i < c.startRows; ++i) {
                rows.emplace_back() = CountedRow(next);
                model.push_back(next++);
            }
            for (int step = 0; step < 4000; ++step) {
                const int what = int(random() % 10);
                if (what < 6 || model.empty()) {
                    const size_t count = 1 + random() % 4;
                    const size_t at = int(random() % 10) < c.frontShare ? 0 : random() % (model.size() + 1);
                    std::vector<CountedRow> fresh;
                    for (size_t k = 0; k < count; ++k)
                        fresh.emplace_back(next + qint64(k));
                    rows.insert(at, fresh.data(), fresh.size());
                    for (size_t k = 0; k < count; ++k)
                        model.insert(model.begin() + qsizetype(at + k), next + qint64(k));
                    next += qint64(count);
                } else if (what < 9) {
                    const size_t at = random() % model.size();
                    rows.erase(at);
                    model.erase(model.begin() + qsizetype(at));
                } else if (!model.empty()) {
                    const size_t at = random() % model.size();
                    rows.at(at) = CountedRow(next);
                    model[at] = next++;
                }
                ASSERT_EQ(rows.size(), model.size());
                ASSERT_EQ(liveRows(kind), int(model.size())) << "at step " << step;
            }
            // A row written again moving to its new place, up or down the list.
            for (int step = 0; step < 500 && !model.empty(); ++step) {
                const size_t from = random() % model.size();
                const size_t to = random() % model.size();
                rows.move(from, to, CountedRow(next));
                model.erase(model.begin() + qsizetype(from));
                model.insert(model.begin() + qsizetype(to), next++);
                ASSERT_EQ(liveRows(kind), int(model.size())) << "at move " << step;
            }
            EXPECT_EQ(idsOf<CountedRow>(rows), model);
            EXPECT_EQ(rows.frontRoom() + rows.size() + rows.backRoom(), rows.blockBytes() / sizeof(CountedRow));

            RecordRows<CountedRow> moved(std::move(rows));
            EXPECT_TRUE(rows.empty());
            EXPECT_EQ(idsOf<CountedRow>(moved), model);
            moved.clear();
            EXPECT_EQ(liveRows(kind), 0);
            moved.emplace_back() = CountedRow(5);
        }
        EXPECT_EQ(liveRows(kind), 0) << "rows left behind when the list went";
    }
}

// A newest-first list that takes a few rows at its front many times moves its rows only
// when its front room runs out, which happens once per many inserts.
TEST(RecordRows, RowsAtTheFrontMoveTheListOnlyWhenItsRoomRunsOut)
{
    RecordRows<CountedRow> rows;
    rows.reserve(100'000, 3'000);
    for (qint64 id = 100'000; id > 0; --id)
        rows.emplace_back() = CountedRow(id);
    const void* block = rows.block();
    int moves = 0;
    qint64 next = 100'001;
    for (int sale = 0; sale < 2'000; ++sale) {
        std::vector<CountedRow> lines;
        for (int k = 0; k < 3; ++k)
            lines.emplace_back(next + 2 - k);
        next += 3;
        rows.insert(0, lines.data(), lines.size());
        if (rows.block() != block) {
            ++moves;
            block = rows.block();
        }
    }
    EXPECT_LE(moves, 2);
    EXPECT_EQ(rows.size(), 106'000u);
    EXPECT_EQ(rows.front().id, next - 1);
    EXPECT_EQ(rows.back().id, 1);
    for (size_t i = 1; i < rows.size(); ++i)
        ASSERT_EQ(rows[i - 1].id, rows[i].id + 1);
}

} // namespace
