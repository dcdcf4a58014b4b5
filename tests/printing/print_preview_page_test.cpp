/*
 * Drives the print preview QML in a real engine and window, in three languages and two themes, and
 * checks what it shows and what it answers. Data goes in through a state object, plain properties
 * or a print request; the tests then find items by name, emit a button's clicked signal and read
 * the answer from the state's signal or from the awaited request. Rendering and closing run on the
 * event loop, so events have to be processed between a step and the check of its result.
 */
#include "printing_fixture.h"

#include "printing/image_pdf.h"
#include "printing/print_preview_dialog_state.h"
#include "support/page_look.h"
#include "support/qml_loader.h"
#include "support/named_case.h"

#include <QtGui/QPainter>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <ostream>

// A static QML module is linked in only when something refers to its plugin; without these imports
// the QML text below could not resolve its Korvanta modules.
Q_IMPORT_QML_PLUGIN(Korvanta_PrintingPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppUiPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppUi_ItemsPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_CorePlugin)

namespace {

// One row of the table at the end. The base comes first in aggregate initialisation, so the
// leading string of a row goes to NamedCase. The pdf flag matters to the first test alone.
struct PageCase : NamedCase
{
    const char* language;
    const char* theme;
    bool pdf;
};
// Draws black bars every 40 pixels on white; their widths are 200 + y % 120, so y = 20, 60, 100
// and 140 give 220, 260, 300 and 220 again.
QImage receiptImage()
{
    QImage image(384, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 20; y < 880; y += 40)
        p.fillRect(20, y, 200 + (y % 120), 14, Qt::black);
    return image;
}

// A popup opens in a window only: the dialog sits in one, as it does under the preview host.
constexpr char kDialogInWindow[] = "import QtQuick\nimport Korvanta.Printing\n"
                                   "Window {\n    id: root\n    width: 1366; height: 820; visible: true\n"
                                   "    required property PrintPreviewDialogState preview\n"
                                   "    PrintPreviewDialog { preview: root.preview; Component.onCompleted: open() }\n}\n";

class PreviewPage : public PrintingFixture, public ::testing::WithParamInterface<PageCase>
{
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        showInLook(workshop(), {GetParam().language, GetParam().theme});
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }

    // Returns null when the QML did not load, which callers must check before they search for
    // items. A window that never shows is recorded as a failure without stopping the test, because
    // ASSERT macros need a function that returns void.
    QObject* openDialog(PrintPreviewDialogState* state)
    {
        QObject* root = loader.loadText(kDialogInWindow, {{QStringLiteral("preview"), QVariant::fromValue(state)}});
        if (root && !QTest::qWaitForWindowExposed(loader.window()))
            ADD_FAILURE() << "the dialog's window was never exposed";
        QCoreApplication::processEvents();
        return root;
    }
    // The popup's items sit under the window's overlay, not under the window's root item: the
    // loader searches the visual tree from the window down.
    QQuickItem* find(const char* name) { return loader.find(QString::fromLatin1(name)); }

    // Declared before the loader: the dialog reads the state until its window is gone.
    std::unique_ptr<PrintPreviewDialogState> state;
    QmlLoader loader;
};

TEST_P(PreviewPage, ShowsThePaperAndOnlyPrintAnswersYes)
{
    const PrintPreviewDialogState::Texts texts{QStringLiteral("Preview before printing"), QStringLiteral("Service receipt 12"),
                                               GetParam().pdf ? QStringLiteral("50×30mm") : QStringLiteral("58mm"),
                                               QStringLiteral("Will be sent as 58mm thermal paper"),
                                               QStringLiteral("Review the details and size before sending to the printer."),
                                               QStringLiteral("Cancel"), QStringLiteral("Print")};
    if (GetParam().pdf) {
        QImage label(304, 180, QImage::Format_RGB32);
        label.fill(Qt::white);
        QPainter(&label).fillRect(10, 60, 280, 60, Qt::black);
        state = std::make_unique<PrintPreviewDialogState>(texts, buildImagePdf(label, 30, 50), false, 50, 30);
    } else {
        state = std::make_unique<PrintPreviewDialogState>(texts, prepareDesktopThermalReceiptImage(receiptImage(), 58), false);
    }
    QSignalSpy answered(state.get(), &PrintPreviewDialogState::answered);

    QObject* root = openDialog(state.get());
    ASSERT_NE(root, nullptr);
    // The flag is read before each wait, since waiting for a signal that has already been sent
    // would hang, and one change of the pages need not mean that rendering is over.
    while (state->isRendering())
        QCoro::waitFor(qCoro(state.get(), &PrintPreviewDialogState::pagesChanged));
    QCoreApplication::processEvents();

    QQuickItem* paper = find("previewPaperLabel");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->property("text").toString(), texts.paperLabel);
    if (GetParam().pdf) {
        EXPECT_EQ(state->pages().size(), 1);
        QQuickItem* page = find("previewPage0");
        ASSERT_NE(page, nullptr);
        EXPECT_GT(page->height(), page->width() * 0.5);  // a 50 × 30 page, not a square
    } else {
        QQuickItem* image = find("previewImage");
        ASSERT_NE(image, nullptr);
        // 1366 is the width of the window in the QML text. The limit of 300 applies once the
        // dialog is wider than about 652, as 0.46 * 652 is just under 300.
        EXPECT_DOUBLE_EQ(image->width(), std::min(0.46 * state->dialogWidth(1366), 300.0));
    }

    // Arabic and Kurdish read from the right: the title starts there and the close button
    // and Print stand on the left.
    QQuickItem* title = find("previewTitle");
    QQuickItem* close = find("previewCloseButton");
    QQuickItem* cancel = find("previewCancelButton");
    QQuickItem* print = find("previewPrintButton");
    ASSERT_TRUE(title && close && cancel && print);
    const auto sceneX = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).x(); };
    // Both ar and ckb count as right to left. Comparing with the flag tests English too: there the
    // close button must not lie left of the title.
    const bool rightToLeft = QByteArray(GetParam().language) != "en";
    EXPECT_EQ(sceneX(close) < sceneX(title), rightToLeft);
    EXPECT_EQ(sceneX(print) < sceneX(cancel), rightToLeft);
    // Mirroring leaves horizontalAlignment unchanged, so the effective value is the one that tells
    // where the text really starts.
    EXPECT_EQ(title->property("effectiveHorizontalAlignment").toInt(),
              rightToLeft ? int(Qt::AlignRight) : int(Qt::AlignLeft));
    QMetaObject::invokeMethod(print, "clicked");
    ASSERT_EQ(answered.count(), 1);
    EXPECT_TRUE(answered.at(0).at(0).toBool());
    // Closing may go on after the click; a cancel sent at that point would show up as a second
    // answer.
    QCoreApplication::processEvents();
    EXPECT_EQ(answered.count(), 1) << "closing after Print answered a second time";
    loader.expectNoWarnings();
}

TEST_P(PreviewPage, CloseButtonCancels)
{
    const PrintPreviewDialogState::Texts texts{QStringLiteral("t"), QStringLiteral("j"), QStringLiteral("A4"),
                                               QStringLiteral("s"), QStringLiteral("h"), QStringLiteral("Cancel"),
                                               QStringLiteral("Print")};
    state = std::make_unique<PrintPreviewDialogState>(texts, receiptImage(), true);
    QSignalSpy answered(state.get(), &PrintPreviewDialogState::answered);
    QObject* root = openDialog(state.get());
    ASSERT_NE(root, nullptr);
    QCoreApplication::processEvents();
    QQuickItem* close = find("previewCloseButton");
    ASSERT_NE(close, nullptr);
    QMetaObject::invokeMethod(close, "clicked");
    ASSERT_EQ(answered.count(), 1);
    EXPECT_FALSE(answered.at(0).at(0).toBool());
    loader.expectNoWarnings();
}

// The card is loaded by itself, without dialog or state. Name and code hold only spaces, so they
// are not empty strings and count as missing only if the card trims them.
TEST_P(PreviewPage, BarcodeCardNamesWhatIsMissing)
{
    QObject* root = loader.loadText("import QtQuick\nimport Korvanta.Printing\n"
                                    "BarcodeLabelPreview { width: 400; name: '   '; code: '  '; priceText: '$5.00' }\n",
                                    {}, 600, 400);
    ASSERT_NE(root, nullptr);
    // Kurdish shows the Sorani forms, not the Arabic ones it is derived from.
    const QByteArray language(GetParam().language);
    const QString unnamed = language == "en"  ? QStringLiteral("Unnamed product")
                            : language == "ar" ? QStringLiteral("منتج بدون اسم")
                                               : QStringLiteral("بەرهەمی بێ ناو");
    const QString noBarcode = language == "en"  ? QStringLiteral("No barcode")
                              : language == "ar" ? QStringLiteral("بدون باركود")
                                                 : QStringLiteral("بێ بارکۆد");
    QQuickItem* name = root->findChild<QQuickItem*>(QStringLiteral("barcodeLabelName"));
    QQuickItem* code = root->findChild<QQuickItem*>(QStringLiteral("barcodeLabelCode"));
    QQuickItem* price = root->findChild<QQuickItem*>(QStringLiteral("barcodeLabelPrice"));
    ASSERT_TRUE(name && code && price);
    EXPECT_EQ(name->property("text").toString(), unnamed);
    EXPECT_EQ(code->property("text").toString(), noBarcode);
    EXPECT_EQ(code->property("color").value<QColor>(), QColor(0xF5, 0x9E, 0x0B));
    EXPECT_TRUE(price->property("text").toString().endsWith(QStringLiteral(": $5.00")));

    root->setProperty("code", QStringLiteral(" SKU-000123 "));
    EXPECT_EQ(code->property("text").toString(), QStringLiteral("SKU-000123"));
    loader.expectNoWarnings();
}

// The window's host shows what a print path asks for; after Print the path goes on and the
// dialog and its state go away without a script error.
TEST_P(PreviewPage, HostAnswersThePrintPathAndLeavesNoScriptError)
{
    CupsPrintService service(std::make_shared<ScriptedPrintDialogs>());
    useService(service);
    // This pointer belongs to the class, not to the test, so it is set before the QML loads and
    // put back to null at the end.
    PrintOperations::setQmlInstance(operations.get());
    workshop().saveSetting(Setting::printPreviewBeforePrint, true);
    QObject* root = loader.loadText("import QtQuick\nimport Korvanta.Printing\n"
                                    "Window { width: 1366; height: 820; visible: true; PrintPreviewHost {} }\n");
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(loader.window()));

    // A QCoro task starts at once and runs to its first suspension, so the request is already
    // pending here and the test can click Print before it awaits the result.
    auto confirmed = operations->confirmPrintPreview(prepareDesktopThermalReceiptImage(receiptImage(), 58),
                                                     QStringLiteral("Service receipt 7"), 0, 58);
    QCoreApplication::processEvents();
    QQuickItem* jobName = find("previewJobName");
    ASSERT_NE(jobName, nullptr);
    EXPECT_EQ(jobName->property("text").toString(), QStringLiteral("Service receipt 7"));
    QQuickItem* print = find("previewPrintButton");
    ASSERT_NE(print, nullptr);
    QMetaObject::invokeMethod(print, "clicked");
    EXPECT_TRUE(QCoro::waitFor(std::move(confirmed)));
    // processEvents does not carry out deleteLater when no event loop is running, so those events
    // are sent explicitly. Several turns are taken because destroying one object can queue further
    // work.
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(find("previewPrintButton"), nullptr);
    PrintOperations::setQmlInstance(nullptr);
    loader.expectNoWarnings();
}

// Six of the twelve combinations: each language appears once light and once dark, and once with an
// image and once with a PDF.
INSTANTIATE_TEST_SUITE_P(Languages, PreviewPage, ::testing::Values(
    PageCase{"ArabicLightImage", "ar", "light", false},
    PageCase{"ArabicDarkPdf", "ar", "dark", true},
    PageCase{"EnglishLightPdf", "en", "light", true},
    PageCase{"EnglishDarkImage", "en", "dark", false},
    PageCase{"KurdishLightPdf", "ckb", "light", true},
    PageCase{"KurdishDarkImage", "ckb", "dark", false}),
    CaseName());

} // namespace
