// The roadmap's readers and records, the built-in roadmap, and the load against the stand-in's
// roadmap service with the manual clock (reuse, sharing, forced takeover, the cached fallback,
// the newest answer winning).
#include "core/remote_values.h"
#include "core/app_info.h"
#include "settings/roadmap_operations.h"
#include "support/named_case.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "support/workshop_fixture.h"
#include "settings/settings_sorani.h"
#include "support/sorani_parts.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

using nlohmann::ordered_json;

namespace {

// Wraps the text in an array because a JSON document is parsed here from an object or array, not a
// bare value. For example 12 becomes [12], and element 0 is read back. Malformed text gives an
// empty array and so an invalid QVariant.
QVariant jsonValue(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0).toVariant();
}

// Text that is malformed or not an object gives an empty map rather than an error, so a typo in a
// test's JSON shows up as missing values.
QVariantMap jsonMap(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object().toVariantMap();
}

struct IntCase : NamedCase
{
    const char* json;
    qint64 expected;
};
class RoadmapInt : public ::testing::TestWithParam<IntCase>
{
};
TEST_P(RoadmapInt, Reads)
{
    EXPECT_EQ(remoteInt(jsonValue(GetParam().json)), GetParam().expected);
}
// Numbers lose their fraction towards zero, so -12.9 gives -12. Text must be a whole integer once
// trimmed: " -7 " gives -7 and "0x1F" gives 31, but "12.5" gives 0 instead of 12. A boolean is not
// taken as a number, so true gives 0. The 1700000000000 case needs more than 32 bits.
const IntCase kIntCases[] = {
    {{"Text"}, R"("12")", 12},     {{"Real"}, "12.9", 12},          {{"NegativeReal"}, "-12.9", -12},
    {{"RealText"}, R"("12.5")", 0}, {{"List"}, "[12]", 0},           {{"Null"}, "null", 0},
    {{"Boolean"}, "true", 0},      {{"SignedText"}, R"(" -7 ")", -7}, {{"Hex"}, R"("0x1F")", 31},
    {{"Integer"}, "1700000000000", 1700000000000},                  {{"Word"}, R"("twelve")", 0},
};
INSTANTIATE_TEST_SUITE_P(Values, RoadmapInt, ::testing::ValuesIn(kIntCases), CaseName());

struct BoolCase : NamedCase
{
    const char* json;
    // Returned when the value is not recognised as a yes or a no.
    bool fallback;
    bool expected;
};
class RoadmapBool : public ::testing::TestWithParam<BoolCase>
{
};
TEST_P(RoadmapBool, Reads)
{
    EXPECT_EQ(remoteBool(jsonValue(GetParam().json), GetParam().fallback), GetParam().expected);
}
// The recognised values carry a fallback opposite to the expected answer, so a reader that merely
// returned the fallback would fail them. The last four, such as "maybe" and 2, expect the fallback
// itself.
const BoolCase kBoolCases[] = {
    {{"One"}, "1", false, true},          {{"YesText"}, R"(" Yes ")", false, true},
    {{"OnText"}, R"("on")", false, true}, {{"JsonTrue"}, "true", false, true},
    {{"Zero"}, R"("0")", true, false},    {{"No"}, R"("NO")", true, false},
    {{"Off"}, R"("off")", true, false},   {{"JsonFalse"}, "false", true, false},
    {{"MaybeKeeps"}, R"("maybe")", true, true}, {{"EmptyKeeps"}, R"("  ")", false, false},
    {{"NullKeeps"}, "null", true, true},  {{"TwoIsUnknown"}, "2", false, false},
};
INSTANTIATE_TEST_SUITE_P(Values, RoadmapBool, ::testing::ValuesIn(kBoolCases), CaseName());

struct ListCase : NamedCase
{
    const char* json;
    QStringList expected;
};
class RoadmapList : public ::testing::TestWithParam<ListCase>
{
};
TEST_P(RoadmapList, Reads)
{
    EXPECT_EQ(remoteStringList(jsonValue(GetParam().json)), GetParam().expected);
}
// A list is trimmed item by item, dropping blanks and nulls and turning 3 into "3". A text is
// split into lines, where the blank line between two CR LF pairs disappears. A lone number becomes
// one item, and an object gives none.
const ListCase kListCases[] = {
    {{"ListTrimmedWithoutBlanks"}, R"([" a ", "", null, 3, "b"])", {"a", "3", "b"}},
    {{"Null"}, "null", {}},
    {{"LinesWithCrLfAndABlankOne"}, R"("first\r\n\r\n  second  ")", {"first", "second"}},
    {{"OneLine"}, R"("  only  ")", {"only"}},
    {{"Number"}, "5", {"5"}},
    {{"ObjectIsNothing"}, R"({"a":1})", {}},
};
INSTANTIATE_TEST_SUITE_P(Values, RoadmapList, ::testing::ValuesIn(kListCases), CaseName());

// Each field can arrive under two spellings. A blank or null text under the first lets the second
// be read, but an empty list counts as a value: latest_features_ar is [] here, so "ignored" must
// not appear.
TEST(RoadmapReading, FirstKeyWinsUnlessMissingNullOrABlankText)
{
    const RoadmapContent content = RoadmapContent::fromJson(jsonMap(R"({
        "tagline_ar": "  ", "taglineAr": "عربي", "tagline_en": null, "taglineEn": "English",
        "latest_features_ar": [], "latestFeaturesAr": ["ignored"],
        "latest_features_en": "one\r\n\r\ntwo", "completedBase": "30", "updatedAtMs": 5})"));
    EXPECT_EQ(content.taglineAr, u"عربي");
    EXPECT_EQ(content.taglineEn, u"English");
    EXPECT_TRUE(content.latestFeaturesAr.isEmpty());
    EXPECT_EQ(content.latestFeaturesEn, (QStringList{"one", "two"}));
    // Arabic is asked for, but its list is empty, so the English lines are returned.
    EXPECT_EQ(content.latestFeatures(true), (QStringList{"one", "two"}));
    EXPECT_EQ(content.completedBase, 30);
    EXPECT_EQ(content.updatedAtMs, 5);
}

// Of the thirteen entries five remain. Dropped are the plain string, the four switched off by
// "off", "no", 0 and false, the one without items and the one without a title. NullActive goes
// too, because a null active passes the question on to is_active, which is "0". An unknown word
// such as "maybe" leaves a group on.
TEST(RoadmapReading, GroupsKeepContentAndSortStably)
{
    const RoadmapContent content = RoadmapContent::fromJson(jsonMap(R"({"groups": [
        {"title_en": "Twenty", "items_en": ["x"], "sort_order": 20},
        {"title_en": "Ten A", "items_en": ["x"], "sort_order": "10"},
        "not a group",
        {"title_en": "Off", "items_en": ["x"], "active": "off"},
        {"title_en": "No", "items_en": ["x"], "active": "no"},
        {"title_en": "Zero", "items_en": ["x"], "active": 0},
        {"title_en": "False", "items_en": ["x"], "active": false},
        {"title_en": "Maybe", "items_en": ["x"], "active": "maybe", "sort_order": 10},
        {"title_en": "NullActive", "items_en": ["x"], "active": null, "is_active": "0"},
        {"title_en": "IsActiveIgnored", "items_en": ["x"], "active": "yes", "is_active": "0", "sort_order": 30},
        {"title_en": "No items", "items_en": []},
        {"title_en": "  ", "title_ar": "", "items_en": ["x"]},
        {"title_ar": "عربي فقط", "items_ar": "سطر", "sort_order": 40}]})"));
    QStringList titles;
    for (const RoadmapGroup& group : content.activeGroups())
        titles.append(group.title(false));
    // Ten A and Maybe both sort at 10, one given as text and one as a number, and keep the order
    // they arrived in. The last title was asked for in English and falls back to Arabic.
    EXPECT_EQ(titles, (QStringList{"Ten A", "Maybe", "Twenty", "IsActiveIgnored", "عربي فقط"}));
    EXPECT_EQ(content.groups.last().items(false), QStringList{"سطر"});
    EXPECT_TRUE(content.hasDisplayContent());
}

// A completed count does not make a roadmap worth showing, while a tagline alone does. The load
// tests rely on this: an answer holding just a count is treated as a failure.
TEST(RoadmapReading, ACountAloneIsNothingToShow)
{
    EXPECT_FALSE(RoadmapContent::fromJson(jsonMap(R"({"completed_base": 30, "latest_features_ar": [],
        "groups": [], "tagline_en": " "})")).hasDisplayContent());
    EXPECT_TRUE(RoadmapContent::fromJson(jsonMap(R"({"tagline_en": "Soon"})")).hasDisplayContent());
}

// Pins the text that is shown before a read succeeds, so changing the built-in roadmap means
// changing these numbers and quotations too.
TEST(RoadmapBuiltIn, TwelveLinesTwoGroupsAndTheQuotedStatus)
{
    const RoadmapContent content = RoadmapContent::builtIn();
    EXPECT_EQ(content.latestFeaturesAr.size(), 12);
    EXPECT_EQ(content.latestFeaturesEn.size(), 12);
    EXPECT_EQ(content.completedBase, 30);
    // Zero, as the built-in roadmap carries no update time.
    EXPECT_EQ(content.updatedAtMs, 0);
    EXPECT_EQ(content.latestFeaturesAr.at(9),
              u"إضافة حالة \"لم يصلح\" للأجهزة (لا تُحتسب ضمن أرباح الورشة ولا ضمن سجل العميل).");
    EXPECT_EQ(content.latestFeaturesEn.at(9),
              u"Added \"Not repaired\" device status (excluded from workshop profit and customer totals).");
    ASSERT_EQ(content.activeGroups().size(), 2);
    EXPECT_EQ(content.activeGroups().at(0).title(false), u"Operations & Intelligence");
    EXPECT_EQ(content.activeGroups().at(0).items(true).size(), 4);
    EXPECT_EQ(content.activeGroups().at(1).title(true), u"تجربة الاستخدام");
    EXPECT_EQ(content.activeGroups().at(1).items(false).size(), 3);
    const QVariantMap map = content.toVariantMap();
    EXPECT_EQ(map.value("activeGroups").toList().size(), 2);
    EXPECT_EQ(map.value("latestFeaturesEn").toStringList(), content.latestFeaturesEn);
}

// A controller over a real store with its roadmap operations installed, aimed at the stand-in.
class RoadmapLoad : public WorkshopFixture
{
protected:
    // The page's texts in Sorani, as its module adds them to the composed application.
    SoraniParts sorani{settingsSoraniEntries()};

    void SetUp() override
    {
        WorkshopFixture::SetUp();
        KORVANTA_RESET_STANDIN(standin);
        workshop().plain().trackingApiUrl = standin->baseAddress();
        ops = std::make_unique<RoadmapOperations>(workshop());
        ops->install();
    }
    void TearDown() override
    {
        // The operations go before the workshop they were built on. A test may already have
        // destroyed them, in which case this reset does nothing.
        ops.reset();
        WorkshopFixture::TearDown();
    }
    // Waits for the load to finish. An empty optional means that no roadmap could be given,
    // neither a fresh nor a cached one.
    std::optional<RoadmapContent> load(bool force = false, bool notify = false)
    {
        return waitForReply(ops->loadRoadmapContent(force, notify));
    }
    qsizetype roadmapRequests() { return standin->requests(QStringLiteral("roadmap")).size(); }
    bool serve(const ordered_json& script)
    {
        ordered_json full = script;
        full["service"] = "roadmap";
        full["action"] = "";
        return standin->script(full);
    }
    // The tagline is what makes this body count as a roadmap; the completed count alone would be
    // refused.
    static ordered_json roadmapBody(const char* tagline)
    {
        return {{"ok", true}, {"roadmap", {{"tagline_en", tagline}, {"completed_base", 3}}}};
    }
    QString shownTagline() const { return ops->roadmapContent().toMap().value("taglineEn").toString(); }
    // This overload hides the base's workshop(), so the using line below is needed to keep the
    // non-const one callable.
    const WorkshopController& workshop() const { return const_cast<RoadmapLoad*>(this)->WorkshopFixture::workshop(); }
    using WorkshopFixture::workshop;

    StandinBackend* standin = nullptr;
    std::unique_ptr<RoadmapOperations> ops;
};

TEST_F(RoadmapLoad, ShowsTheBuiltInRoadmapUntilAReadSucceeds)
{
    EXPECT_EQ(ops->roadmapContent().toMap(), RoadmapContent::builtIn().toVariantMap());
    const std::optional<RoadmapContent> loaded = load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->taglineEn, u"We keep making your workshop faster.");
    // The top-level time stands in for the roadmap's own.
    EXPECT_EQ(loaded->updatedAtMs, 1773484200000);
    EXPECT_EQ(ops->roadmapContent().toMap(), loaded->toVariantMap());
    EXPECT_TRUE(ops->roadmapLoadedFromServer());
    const QList<StandinBackend::LoggedRequest> requests = standin->requests(QStringLiteral("roadmap"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).method, u"GET");
}

TEST_F(RoadmapLoad, TheRoadmapsOwnTimeWinsOverTheTopLevelOne)
{
    // Both times are present, 7 inside the roadmap and 9 beside it; the inner one must be kept.
    ASSERT_TRUE(serve({{"body", {{"roadmap", {{"tagline_en", "x"}, {"updated_at_ms", 7}}}, {"updated_at_ms", 9}}}}));
    EXPECT_EQ(load()->updatedAtMs, 7);
}

TEST_F(RoadmapLoad, ReusesTheRoadmapForAMinute)
{
    ASSERT_TRUE(load());
    // 30 seconds after the read the cached roadmap still serves. The further 31 make it 61, past
    // the minute, so the next load sends a second request. A forced load sends a third although
    // the cache has just been renewed.
    clock.advance(30000);
    ASSERT_TRUE(load());
    EXPECT_EQ(roadmapRequests(), 1);
    clock.advance(31000);
    ASSERT_TRUE(load());
    EXPECT_EQ(roadmapRequests(), 2);
    ASSERT_TRUE(load(true));
    EXPECT_EQ(roadmapRequests(), 3);
}

TEST_F(RoadmapLoad, UnforcedLoadsShareOneReadAndAForcedOneSendsItsOwn)
{
    // QCoro tasks start running when they are called, not when awaited, so the three loads overlap
    // before the first wait. The second joins the first one's read and the forced one sends its
    // own, hence two requests.
    QCoro::Task<std::optional<RoadmapContent>> first = ops->loadRoadmapContent();
    QCoro::Task<std::optional<RoadmapContent>> second = ops->loadRoadmapContent();
    QCoro::Task<std::optional<RoadmapContent>> forced = ops->loadRoadmapContent(true);
    EXPECT_TRUE(waitForReply(std::move(first)));
    EXPECT_TRUE(waitForReply(std::move(second)));
    EXPECT_TRUE(waitForReply(std::move(forced)));
    EXPECT_EQ(roadmapRequests(), 2);
}

TEST_F(RoadmapLoad, AFailedUnforcedReadGivesTheCachedRoadmapAndAForcedOneNothing)
{
    ASSERT_TRUE(serve({{"body", roadmapBody("Good")}}));
    ASSERT_TRUE(load());
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    // Past the minute of reuse, so the unforced load really asks the server and meets the failure.
    clock.advance(61000);
    // Two failures are queued, one for the unforced load and one for the forced one.
    ASSERT_TRUE(serve({{"status", 500}, {"text", "down"}, {"times", 2}}));
    const std::optional<RoadmapContent> cached = load(false, true);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->taglineEn, u"Good");
    // A notice was allowed, but the cached roadmap answered the load, so there is nothing to
    // report.
    EXPECT_EQ(snacks.size(), 0);
    // A forced load wants a fresh answer, so the cache does not stand in for it: the caller gets
    // nothing and one notice appears, while the old roadmap stays on screen.
    EXPECT_FALSE(load(true, true));
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks.at(0).at(0).toString(), u"خطأ");
    EXPECT_EQ(snacks.at(0).at(1).toString(), u"لا يمكن عرض خارطة الطريق بدون إنترنت. اتصل بالإنترنت ثم أعد المحاولة.");
    EXPECT_EQ(shownTagline(), u"Good");
}

// Gone while its read is out: the failure that arrives afterwards shows no notice.
TEST_F(RoadmapLoad, DestroyedWhileItsReadIsOutTheAnswerTouchesNothing)
{
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    ASSERT_TRUE(serve({{"text", "not json"}}));
    // Notices are switched on so that a continuation still acting after the object is gone would
    // show up in the spy.
    QCoro::Task<std::optional<RoadmapContent>> pending = ops->loadRoadmapContent(true, true);
    // Destroys the operations while the task is suspended. The task must still finish, with an
    // empty result, so that its caller is not left waiting.
    ops.reset();
    EXPECT_FALSE(waitForReply(std::move(pending)));
    EXPECT_EQ(roadmapRequests(), 1);
    EXPECT_EQ(snacks.size(), 0);
}

TEST_F(RoadmapLoad, FailuresLeaveTheRoadmapOnScreen)
{
    // In turn: a refused status even with a readable roadmap, a roadmap with nothing to show, a
    // roadmap that is a text, a body that is a list, and a body that is not JSON.
    const ordered_json failures[] = {
        {{"status", 400}, {"body", roadmapBody("Refused")}},
        {{"body", {{"ok", true}, {"roadmap", {{"completed_base", 30}, {"groups", ordered_json::array()}}}}}},
        {{"body", {{"ok", true}, {"roadmap", "soon"}}}},
        {{"body", ordered_json::array({1})}},
        {{"text", "not json"}},
    };
    for (const ordered_json& failure : failures) {
        SCOPED_TRACE(failure.dump());
        ASSERT_TRUE(serve(failure));
        // Forced, so that each script is met by its own request instead of a cached answer.
        EXPECT_FALSE(load(true));
        EXPECT_EQ(ops->roadmapContent().toMap(), RoadmapContent::builtIn().toVariantMap());
    }
    // Any status up to 399 with a roadmap is an answer.
    ASSERT_TRUE(serve({{"status", 203}, {"body", roadmapBody("Partial")}}));
    ASSERT_TRUE(load(true));
    EXPECT_EQ(shownTagline(), u"Partial");
}

TEST_F(RoadmapLoad, AnOlderReadNeverReplacesANewerRoadmap)
{
    // Queued first and held back 400 ms, so the older read finishes after the newer one.
    ASSERT_TRUE(serve({{"body", roadmapBody("Old")}, {"delayMs", 400}}));
    ASSERT_TRUE(serve({{"body", roadmapBody("New")}}));
    QCoro::Task<std::optional<RoadmapContent>> slow = ops->loadRoadmapContent();
    for (int i = 0; i < 200 && roadmapRequests() == 0; ++i) {
    }
    ASSERT_EQ(roadmapRequests(), 1);
    ASSERT_TRUE(load(true));
    EXPECT_EQ(shownTagline(), u"New");
    // The slow caller still gets its answer, but the screen and the cache keep the newer one.
    const std::optional<RoadmapContent> old = waitForReply(std::move(slow));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->taglineEn, u"Old");
    EXPECT_EQ(shownTagline(), u"New");
    // An unforced load now returns the cached roadmap. The count staying at two shows that it came
    // from the cache and that the late "Old" answer did not overwrite it.
    EXPECT_EQ(load()->taglineEn, u"New");
    EXPECT_EQ(roadmapRequests(), 2);
}

TEST_F(RoadmapLoad, TheStartUpHookLoadsWithoutWaiting)
{
    ASSERT_TRUE(workshop().hooks().settingsLoaded.contains(QStringLiteral("loadRoadmapContent")));
    // The spy must exist before the hook is fired, since the hook hands back no task to wait on
    // and the signal is the only sign that the load is done.
    QSignalSpy shown(ops.get(), &RoadmapOperations::roadmapContentChanged);
    workshop().hooks().settingsLoaded.notify();
    ASSERT_TRUE(shown.wait());
    EXPECT_EQ(shownTagline(), u"We keep making your workshop faster.");
}

TEST_F(RoadmapLoad, TwoQuickSheetActionsLoadOnceAndShowOneSheet)
{
    QSignalSpy asked(ops.get(), &RoadmapOperations::sheetRequested);
    QCoro::Task<bool> first = ops->openRoadmapSheet();
    QCoro::Task<bool> second = ops->openRoadmapSheet();
    // The second action arrives while the first is still loading and is turned away with false, so
    // one double press cannot ask for two sheets.
    EXPECT_FALSE(waitForReply(std::move(second)));
    EXPECT_TRUE(waitForReply(std::move(first)));
    // Lets queued events run before counting, so that a second request for the sheet still on its
    // way would be caught.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(roadmapRequests(), 1);
    // While it is open nothing more is loaded; once closed, the next action loads again.
    EXPECT_FALSE(waitForReply(ops->openRoadmapSheet()));
    EXPECT_EQ(roadmapRequests(), 1);
    // Stands for the sheet reporting that it was closed; until then further actions are refused.
    ops->roadmapSheetClosed();
    EXPECT_TRUE(waitForReply(ops->openRoadmapSheet()));
    EXPECT_EQ(roadmapRequests(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(RoadmapLoad, TheSheetShowsTheRoadmapJustRead)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
    // Five Arabic lines and no English ones: the English sheet shows the Arabic lines.
    ASSERT_TRUE(serve({{"body",
                        {{"roadmap",
                          {{"tagline_ar", "عربي"},
                           {"completed_base", 30},
                           {"latest_features_ar", {"1", "2", "3", "4", "5"}},
                           {"groups",
                            {{{"title_en", "Third"}, {"items_en", {"c"}}, {"sort_order", 30}},
                             {{"title_en", "First"}, {"items_en", {"a"}}, {"sort_order", 10}},
                             {{"title_ar", "ثاني"}, {"items_ar", {"b"}}, {"sort_order", 20}}}}}}}}}));
    ASSERT_TRUE(waitForReply(ops->openRoadmapSheet()));
    const QVariantMap sheet = ops->sheet();
    // 35 is the base of 30 plus the five latest lines, which count although they exist in Arabic
    // only.
    EXPECT_EQ(sheet.value("countText").toString(), u"35 features completed so far");
    EXPECT_EQ(sheet.value("latest").toStringList().size(), 5);
    // The English tagline is empty, and English shows it empty.
    EXPECT_TRUE(sheet.value("tagline").toString().isEmpty());
    EXPECT_EQ(sheet.value("versionText").toString(), u'v' + AppInfo::version());
    const QVariantList groups = sheet.value("groups").toList();
    ASSERT_EQ(groups.size(), 3);
    // Numbers are given after sorting and start at 1: the groups arrive as 30, 10, 20 and are
    // shown as First, the Arabic one and Third.
    EXPECT_EQ(groups.at(0).toMap().value("number").toInt(), 1);
    EXPECT_EQ(groups.at(0).toMap().value("title").toString(), u"First");
    EXPECT_EQ(groups.at(1).toMap().value("title").toString(), u"ثاني");
    EXPECT_EQ(groups.at(2).toMap().value("number").toInt(), 3);
}

TEST_F(RoadmapLoad, SheetTextsForEmptyListsAndABlankVersion)
{
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ar"));
    RoadmapContent content;
    content.completedBase = 30;
    // Content and version are passed in directly, so no read is needed. With no latest lines the
    // count is just the base of 30, and a version of blanks is shown as a dash after the v.
    const QVariantMap sheet = ops->sheetFor(content, QStringLiteral("   "));
    EXPECT_EQ(sheet.value("versionText").toString(), u"v-");
    EXPECT_EQ(sheet.value("countText").toString(), u"تم إنجاز 30 ميزة حتى الآن");
    EXPECT_TRUE(sheet.value("groups").toList().isEmpty());
    // The Sorani sentence comes from the entries that the fixture's sorani member adds.
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ckb"));
    EXPECT_EQ(ops->sheetFor(content, QStringLiteral("1.2.0")).value("countText").toString(), u"تا ئێستا 30 تایبەتمەندی تەواو کراون");
}

TEST_F(RoadmapLoad, AnOfflineSheetActionShowsTheNoticeAndNoSheet)
{
    QSignalSpy asked(ops.get(), &RoadmapOperations::sheetRequested);
    QSignalSpy snacks(workshop().feedback(), &WorkshopFeedback::snackRequested);
    ASSERT_TRUE(serve({{"status", 500}, {"text", "down"}}));
    // A roadmap is already held, the built-in one, yet a failed read must not open the sheet with
    // it.
    EXPECT_FALSE(waitForReply(ops->openRoadmapSheet()));
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 0);
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks.at(0).at(1).toString(), ops->roadmapOfflineMessage());
    // The failed attempt must leave the sheet marked as closed, or the retry below would be
    // refused as a second action.
    EXPECT_FALSE(ops->isRoadmapSheetOpen());
    // Back online, the next action shows the sheet.
    EXPECT_TRUE(waitForReply(ops->openRoadmapSheet()));
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 1);
}

} // namespace
