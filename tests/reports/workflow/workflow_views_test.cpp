/*
 * Loads the workflow card and the settings section into one host page and drives both through a
 * real orchestrator, once per look in kLooks. A test pushes a result, an error text or an empty
 * value into the orchestrator, lets the loader settle so the bindings catch up, then reads the
 * items by object name. A second view state built in the test reads the same orchestrator for
 * values that are easier to check outside the page. The orchestrator has to be registered for QML
 * before the page is loaded, and has to outlive it.
 */
#include "reports/workflow/workflow_orchestrator.h"
#include "reports/workflow/workflow_view_state.h"

#include "data/row_writes.h"
#include "data/schema.h"
#include "support/looks.h"
#include "support/page_host.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/workshop_fixture.h"

#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace {

QByteArray host()
{
    return mirroredHost("import Korvanta.Reports.Workflow", R"(
    Column {
        width: parent.width - 40
        x: 20; y: 20
        spacing: 16
        WorkflowOrchestratorCard { width: parent.width }
        AiWorkflowSettingsSection { width: parent.width }
    }
)");
}

// A result with two tickets, the second one past due, as the analysis would store it.
WorkflowOrchestratorResult sampleResult(qint64 nowMs)
{
    WorkflowOrchestratorResult r;
    r.generatedAtMs = nowMs;
    WorkflowRiskEntry top;
    top.device.ticketId = QStringLiteral("48213067");
    top.device.customerName = QStringLiteral("Sara");
    top.device.deviceModel = QStringLiteral("iPhone 13");
    // A name made of blanks only; the sheet test expects the technician chip to read "Unassigned"
    // for it.
    top.device.technicianName = QStringLiteral("  ");
    top.riskPercent = 79.6;
    top.priorityScore = 92;
    // Negative hours mean the due time has passed: -5 is shown as "Overdue by 5h".
    top.hoursToDue = -5;
    top.estimatedMinutes = 90;
    top.partAvailable = false;
    top.reasonsAr = QStringLiteral("متجاوز لموعد التسليم • القطعة غير متوفرة بالمخزون");
    top.reasonsEn = QStringLiteral("Past expected delivery • Part not available in inventory");
    r.riskEntries.push_back(top);
    // Adds 19 copies with ids 10000000 to 10000018, which makes 20 entries in all. That is more
    // than the 15 the details sheet lists, so the cut can be checked.
    for (int i = 0; i < 19; ++i) {
        WorkflowRiskEntry e = top;
        e.device.ticketId = QString::number(10000000 + i);
        e.riskPercent = 80;
        e.hoursToDue = 0;
        r.riskEntries.push_back(e);
    }
    r.inventorySuggestions.push_back({QStringLiteral("Screen A12"), 0, 2, 16, 14, 20, 70, true,
                                      QStringLiteral("الكمية الحالية: 0"), QStringLiteral("Current qty: 0")});
    r.predictedDelayedCount = 2;
    r.summaryAr = QStringLiteral("إذا استمر العمل بهذا الترتيب، سيتأخر اليوم عدد 2 من الأجهزة.");
    r.summaryEn = QStringLiteral("If you continue with this order, 2 devices may be delayed today.");
    return r;
}

class WorkflowViews : public WorkshopFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        useBasicStyle();
        WorkshopFixture::SetUp();
        showInLook(workshop(), GetParam());
        orchestrator = std::make_unique<WorkflowOrchestrator>(workshop());
        orchestrator->install();
        // Set before loadText() so that the items created from the page text find this
        // orchestrator.
        WorkflowOrchestrator::setQmlInstance(orchestrator.get());
        loader = std::make_unique<QmlLoader>();
        root = loader->loadText(host(), {}, 1100, 1400);
        loader->settle();
    }
    void TearDown() override
    {
        // The page goes first, while the orchestrator it is bound to still exists. The shared QML
        // pointer is cleared next, so it never points at a destroyed object.
        loader.reset();
        WorkflowOrchestrator::setQmlInstance(nullptr);
        orchestrator.reset();
        WorkshopFixture::TearDown();
    }
    QQuickItem* find(const char* name) { return loader->find(QString::fromLatin1(name)); }
    // Wrapped in QLatin1String so that the text is compared and not the addresses of two literals.
    bool english() const { return QLatin1String(GetParam().language) == QLatin1String("en"); }

    std::unique_ptr<WorkflowOrchestrator> orchestrator;
    std::unique_ptr<QmlLoader> loader;
    QObject* root = nullptr;
};

TEST_P(WorkflowViews, CardAndSectionShowNoResultAResultAndAnError)
{
    QQuickItem* details = find("viewDetailsButton");
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->isEnabled());
    ASSERT_NE(find("topPriorityPanel"), nullptr);
    EXPECT_FALSE(find("topPriorityPanel")->isVisible());
    EXPECT_FALSE(find("workflowErrorNotice")->isVisible());
    // The literal wording is checked for the English looks; the other looks still run the
    // visibility checks around it.
    if (english()) {
        EXPECT_EQ(find("workflowBadge")->property("text").toString(), QStringLiteral("Ready to analyze"));
        EXPECT_EQ(find("aiStatusText")->property("text").toString(), QStringLiteral("AI workflow orchestrator is currently disabled"));
        EXPECT_EQ(find("lastAnalysisLine")->property("text").toString(), QStringLiteral("No workflow analysis has been executed yet."));
    }

    // The result travels as a QVariant, the same way in which the other test later hands over an
    // empty one.
    orchestrator->setWorkflowOrchestratorResult(QVariant::fromValue(sampleResult(clock.nowMs())));
    loader->settle();
    EXPECT_TRUE(details->isEnabled());
    EXPECT_TRUE(find("topPriorityPanel")->isVisible());
    WorkflowViewState view;
    view.setWorkshop(&workshop());
    view.setOperations(orchestrator.get());
    // 79.6 shows as 80 % but is Medium.
    EXPECT_EQ(view.topRiskLabel(), workshop().tr(QStringLiteral("متوسط"), QStringLiteral("Medium")));
    EXPECT_TRUE(view.summaryAlarming());
    if (english()) {
        // The risk chip is the fourth of five; its percentage is rounded for display, 79.6 to 80.
        const QVariantList chips = view.chips();
        ASSERT_EQ(chips.size(), 5);
        EXPECT_EQ(chips.at(3).toMap().value(QStringLiteral("text")).toString(), QStringLiteral("Top risk: 48213067 (80%)"));
        EXPECT_EQ(find("workflowBadge")->property("text").toString(), QStringLiteral("AI Powered"));
    }

    // One call must raise the notice on the card and the one in the settings section, since both
    // follow the same orchestrator.
    orchestrator->setWorkflowOrchestratorError(workshop().tr(QStringLiteral("تعذر تحليل سير العمل حالياً."),
                                                          QStringLiteral("Workflow analysis is currently unavailable.")));
    loader->settle();
    EXPECT_TRUE(find("workflowErrorNotice")->isVisible());
    EXPECT_TRUE(find("aiErrorNotice")->isVisible());
    loader->expectNoWarnings();
}

TEST_P(WorkflowViews, TheSheetKeepsTheResultItOpenedOn)
{
    orchestrator->setWorkflowOrchestratorResult(QVariant::fromValue(sampleResult(clock.nowMs())));
    loader->settle();
    QQuickItem* details = find("viewDetailsButton");
    // The centre is mapped to scene coordinates, so the click lands on the button wherever the
    // look's layout direction puts it.
    QTest::mouseClick(loader->window(), Qt::LeftButton, {}, details->mapToScene(QPointF(details->width() / 2, details->height() / 2)).toPoint());
    loader->settle();
    QObject* sheet = root->findChild<QObject*>(QStringLiteral("workflowDetailsSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->property("visible").toBool());
    auto* view = sheet->property("view").value<WorkflowViewState*>();
    ASSERT_NE(view, nullptr);
    // 20 entries went in, and the sheet's queue stops at 15.
    EXPECT_EQ(view->sheetQueue().size(), 15);
    const QVariantMap first = view->sheetQueue().at(0).toMap();
    const QVariantList chips = first.value(QStringLiteral("chips")).toList();
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips.at(0).toMap().value(QStringLiteral("text")).toString(),
              workshop().tr(QStringLiteral("متأخر منذ %1 س"), QStringLiteral("Overdue by %1h")).arg(5));
    EXPECT_EQ(chips.at(2).toMap().value(QStringLiteral("text")).toString(),
              workshop().tr(QStringLiteral("غير مسند"), QStringLiteral("Unassigned")));
    // Critical at urgency 70: red.
    EXPECT_EQ(view->sheetInventory().at(0).toMap().value(QStringLiteral("pillColor")).value<QColor>(), QColor(0xEF, 0x44, 0x44));

    // Replaces the result with an empty value while the sheet is open. The queue must still hold
    // its 15 rows, which it can do only if the sheet does not read the live result.
    orchestrator->setWorkflowOrchestratorResult(QVariant());
    loader->settle();
    EXPECT_EQ(view->sheetQueue().size(), 15);
    loader->expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Workflow, WorkflowViews, ::testing::ValuesIn(kLooks), LookName());

} // namespace
