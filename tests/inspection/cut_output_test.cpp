// A phone output cut at the runner's cap never reads as a whole one: the report says it was
// cut, and a section whose blocks did not all arrive whole shows "No data" instead of grades
// made from nothing. The output is read on a worker, never on the interface thread.
#include "inspection/adb_inspection_service.h"
#include "inspection/device_inspection_state.h"
#include "inspection_test_paths.h"
#include "support/fake_adb_scenario.h"
#include "support/named_case.h"
#include "support/required_part.h"
#include "support/workshop_fixture.h"
#include "inspection/inspection_sorani.h"
#include "support/sorani_parts.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <QtCore/QThread>
#include <QtTest/QSignalSpy>

#include <atomic>
#include <set>

namespace {

QByteArray galaxyOutput()
{
    return InspectionTestPaths::recorded("galaxy_a54.txt");
}

const QByteArray kGalaxyDevices = "List of devices attached\r\nR58W30KX1AB device product:a54xnsxx model:SM_A546B\r\n\r\n";

class CutOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fake.isReady())
            KORVANTA_REAL_PART_MISSING("the fake adb could not be copied from " << InspectionTestPaths::fakeAdbProgram().toStdString());
        fake.setDevices(kGalaxyDevices);
    }
    // The report of `output` read through the real child process, whose streams are kept up
    // to `cap` bytes.
    DeviceInspectionReport inspect(const QByteArray& output, qsizetype cap = QtChildProcessRunner::kDefaultStreamCap)
    {
        fake.setShell(output);
        AdbInspectionService service(std::make_shared<QtChildProcessRunner>(cap), fake.environment());
        return QCoro::waitFor(service.inspect([](const QString&, const QString& en) { return en; }, QString()));
    }
    static std::set<int> noDataPositions(const DeviceInspectionReport& report)
    {
        std::set<int> positions;
        for (const InspectionSection& section : report.sections) {
            if (section.noData)
                positions.insert(int(section.position));
        }
        return positions;
    }

    FakeAdbScenario fake{InspectionTestPaths::fakeAdbProgram()};
};

struct CutPlaceCase : NamedCase
{
    const char* marker;  // the cap falls `after` bytes after this marker line
    qsizetype after;
    std::set<int> noData;
};

class CutOutputPlaces : public CutOutputTest, public ::testing::WithParamInterface<CutPlaceCase> {};

TEST_P(CutOutputPlaces, SectionsWithoutAllTheirBlocksShowNoData)
{
    const QByteArray output = galaxyOutput();
    const qsizetype marker = output.indexOf(GetParam().marker);
    ASSERT_GE(marker, 0);
    // (The device list goes through the same runner: every cap here is well above it.)
    const DeviceInspectionReport report = inspect(output, marker + qsizetype(strlen(GetParam().marker)) + GetParam().after);
    EXPECT_TRUE(report.outputCut);
    EXPECT_EQ(noDataPositions(report), GetParam().noData);
    ASSERT_EQ(report.sections.size(), std::size_t(kInspectionSectionCount));
    for (const InspectionSection& section : report.sections) {
        if (!section.noData)
            continue;
        // One item that says so, graded as needing attention: never a pass.
        ASSERT_EQ(section.items.size(), 1u) << section.title.toStdString();
        EXPECT_EQ(section.items[0].label, "No data");
        EXPECT_EQ(section.items[0].value, "The phone's output was cut before this section's data arrived.");
        EXPECT_EQ(section.items[0].severity, InspectionSeverity::Warning);
        EXPECT_FALSE(section.title.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Places, CutOutputPlaces, ::testing::Values(
    // Inside the properties, which five sections read: every section lacks something.
    CutPlaceCase{"InsideTheProperties", "__KRV_GETPROP__", 400, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    // Inside the installed packages: the security section's ROOT and LOCKSETTINGS, the
    // network's WIFI and the sensors and hardware blocks never came.
    CutPlaceCase{"InsideThePackages", "__KRV_PACKAGES_3P__", 4, {7, 8, 9, 10, 11}},
    // Inside the last block: only the security section reads it.
    CutPlaceCase{"InsideTheRootBlock", "__KRV_ROOT__", 4, {8}}),
    CaseName());

TEST_F(CutOutputTest, AWholeOutputIsNotFlaggedEvenWhenABlockIsMissing)
{
    // A phone whose shell stopped before the last block is not a cut output: the sections are
    // graded from what came, as before.
    QByteArray output = galaxyOutput();
    output.truncate(output.indexOf("__KRV_ROOT__"));
    const DeviceInspectionReport report = inspect(output);
    EXPECT_FALSE(report.outputCut);
    EXPECT_TRUE(noDataPositions(report).empty());
    const DeviceInspectionReport whole = inspect(galaxyOutput());
    EXPECT_FALSE(whole.outputCut);
    EXPECT_TRUE(noDataPositions(whole).empty());
}

TEST_F(CutOutputTest, TheOutputIsReadOnAWorker)
{
    QThread* const interfaceThread = QThread::currentThread();
    std::atomic<int> onInterfaceThread{0};
    std::atomic<int> calls{0};
    fake.setShell(galaxyOutput());
    AdbInspectionService service(std::make_shared<QtChildProcessRunner>(), fake.environment());
    const DeviceInspectionReport report = QCoro::waitFor(service.inspect(
        [&](const QString&, const QString& en) {
            ++calls;
            onInterfaceThread += QThread::currentThread() == interfaceThread;
            return en;
        },
        QString()));
    EXPECT_EQ(report.sections.size(), std::size_t(kInspectionSectionCount));
    EXPECT_GT(calls.load(), 50);
    EXPECT_EQ(onInterfaceThread.load(), 0);
}

TEST_F(CutOutputTest, AFindingOfMegabytesIsCutToWhatACardShows)
{
    // One property line of four megabytes (the block's last, so it wins): the card gets its
    // first two thousand characters.
    QByteArray output = galaxyOutput();
    const QByteArray huge = "[ro.product.model]: [" + QByteArray(4 * 1024 * 1024, 'M') + "]\n";
    output.insert(output.indexOf("__KRV_IMEI__"), huge);
    const DeviceInspectionReport report = inspect(output);
    ASSERT_FALSE(report.sections.empty());
    const InspectionItem& model = report.sections.front().items.at(1);
    EXPECT_EQ(model.label, "Model");
    EXPECT_EQ(model.value.size(), 2001);
    EXPECT_TRUE(model.value.startsWith("MMMM"));
    EXPECT_TRUE(model.value.endsWith(u'…'));
}

// The page: its report header says the output was cut.
class CutOutputPage : public WorkshopFixture
{
protected:
    // The page's texts in Sorani, as its module adds them to the composed application.
    SoraniParts sorani{inspectionSoraniEntries()};

    void SetUp() override
    {
        WorkshopFixture::SetUp();
        if (!fake.isReady())
            KORVANTA_REAL_PART_MISSING("the fake adb could not be copied from " << InspectionTestPaths::fakeAdbProgram().toStdString());
        workshop().saveSetting(Setting::appLanguage, QStringLiteral("en"));
        fake.setDevices(kGalaxyDevices);
        const QByteArray output = galaxyOutput();
        fake.setShell(output);
        const qsizetype cap = output.indexOf("__KRV_ROOT__") + 20;
        DeviceInspectionState::setServiceFactory([this, cap] {
            return std::make_shared<AdbInspectionService>(std::make_shared<QtChildProcessRunner>(cap), fake.environment());
        });
    }
    void TearDown() override
    {
        DeviceInspectionState::setServiceFactory(nullptr);
        WorkshopFixture::TearDown();
    }

    FakeAdbScenario fake{InspectionTestPaths::fakeAdbProgram()};
};

TEST_F(CutOutputPage, TheReportHeaderSaysTheOutputWasCut)
{
    DeviceInspectionState page;
    page.setWorkshop(&workshop());
    {
        QSignalSpy done(&page, &DeviceInspectionState::refreshFinished);
        page.refresh();
        if (done.isEmpty()) {
            ASSERT_TRUE(done.wait(10'000));
        }
    }
    EXPECT_FALSE(page.findings()->cut());
    EXPECT_TRUE(page.findings()->cutNotice().isEmpty());
    QSignalSpy done(&page, &DeviceInspectionState::inspectionFinished);
    page.start();
    if (done.isEmpty()) {
        ASSERT_TRUE(done.wait(20'000));
    }
    EXPECT_TRUE(page.findings()->cut());
    EXPECT_EQ(page.findings()->cutNotice(), QStringLiteral("The phone's output passed 32 MiB and was cut there: sections whose data did "
                                               "not all arrive show \u201cNo data\u201d."));
    int noData = 0;
    for (const QVariant& section : page.findings()->sections()) {
        const QVariantMap map = section.toMap();
        if (!map.value("noData").toBool())
            continue;
        ++noData;
        const QVariantList items = map.value("items").toList();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].toMap().value("label").toString(), "No data");
        EXPECT_EQ(items[0].toMap().value("severityLabel").toString(), "Warning");
    }
    EXPECT_EQ(noData, 1);  // security, the one section that reads the last block
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ckb"));
    EXPECT_EQ(page.findings()->cutNotice(), QString::fromUtf8("زانیارییەکانی مۆبایلەکە لە 32 مێگابایت تێپەڕین و لەوێدا بڕدران: ئەو بەشانەی "
                                                  "هەموو داتاکەیان نەگەیشت «هیچ داتایەک نییە» پیشان دەدەن."));
}

} // namespace
