#include "printing_fixture.h"

#include "printing/image_pdf.h"
#include "printing/print_preview_dialog_state.h"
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

Q_IMPORT_QML_PLUGIN(Korvanta_PrintingPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppUiPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_AppUi_ItemsPlugin)
Q_IMPORT_QML_PLUGIN(Korvanta_CorePlugin)

namespace {

struct PageCase : NamedCase
{
    const char* language;
    const char* theme;
    bool pdf;
};
QImage receiptImage()
{
    QImage image(384, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 20; y < 880; y += 40)
        p.fillRect(20, y, 200 + (y % 120), 14, Qt::black);
    return image;
}

class PreviewPage : public PrintingFixture, public ::testing::WithParamInterface<PageCase>
{
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        workshop().saveSetting(Setting::appLanguage, QString::fromLatin1(GetParam().language));
        workshop().saveSetting(Setting::themePreference, QString::fromLatin1(GetParam().theme));
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }

    QmlLoader loader;
};

TEST_P(PreviewPage, DISABLED_ShowsThePaperAndOnlyPrintAnswersYes)
{
    const PrintPreviewDialogState::Texts texts{QStringLiteral("Preview before printing"), QStringLiteral("Service receipt 12"),
                                               GetParam().pdf ? QStringLiteral("50×30mm") : QStringLiteral("58mm"),
                                               QStringLiteral("Will be sent as 58mm thermal paper"),
                                               QStringLiteral("Review the details and size before sending to the printer."),
                                               QStringLiteral("Cancel"), QStringLiteral("Print")};
    std::unique_ptr<PrintPreviewDialogState> state;
    if (GetParam().pdf) {
        QImage label(304, 180, QImage::Format_RGB32);
        label.fill(Qt::white);
        QPainter(&label).fillRect(10, 60, 280, 60, Qt::black);
        state = std::make_unique<PrintPreviewDialogState>(texts, buildImagePdf(label, 30, 50), false, 50, 30);
    } else {
        state = std::make_unique<PrintPreviewDialogState>(texts, prepareDesktopThermalReceiptImage(receiptImage(), 58), false);
    }
    QSignalSpy answered(state.get(), &PrintPreviewDialogState::answered);

    QObject* root = loader.loadText("import QtQuick\nimport Korvanta.Printing\nItem {\n"
                                    "    id: root\n    required property PrintPreviewDialogState preview\n"
                                    "    PrintPreviewDialog { preview: root.preview; Component.onCompleted: open() }\n}\n",
                                    {{QStringLiteral("preview"), QVariant::fromValue(state.get())}}, 1366, 820);
    ASSERT_NE(root, nullptr);
    while (state->isRendering())
        QCoro::waitFor(qCoro(state.get(), &PrintPreviewDialogState::pagesChanged));
    QCoreApplication::processEvents();

    QQuickItem* paper = loader.find(QStringLiteral("previewPaperLabel"));
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->property("text").toString(), texts.paperLabel);
    if (GetParam().pdf) {
        EXPECT_EQ(state->pages().size(), 1);
        QQuickItem* page = loader.find(QStringLiteral("previewPage0"));
        ASSERT_NE(page, nullptr);
        EXPECT_GT(page->height(), page->width() * 0.5);  // a 50 × 30 page, not a square
    } else {
        QQuickItem* image = loader.find(QStringLiteral("previewImage"));
        ASSERT_NE(image, nullptr);
        EXPECT_DOUBLE_EQ(image->width(), std::min(0.46 * state->dialogWidth(1366), 300.0));
    }

    QQuickItem* print = loader.find(QStringLiteral("previewPrintButton"));
    ASSERT_NE(print, nullptr);
    QMetaObject::invokeMethod(print, "clicked");
    ASSERT_EQ(answered.count(), 1);
    EXPECT_TRUE(answered.at(0).at(0).toBool());
    QCoreApplication::processEvents();
    EXPECT_EQ(answered.count(), 1) << "closing after Print answered a second time";
    loader.expectNoWarnings();
}

TEST_P(PreviewPage, DISABLED_CloseButtonCancels)
{
    const PrintPreviewDialogState::Texts texts{QStringLiteral("t"), QStringLiteral("j"), QStringLiteral("A4"),
                                               QStringLiteral("s"), QStringLiteral("h"), QStringLiteral("Cancel"),
                                               QStringLiteral("Print")};
    PrintPreviewDialogState state(texts, receiptImage(), true);
    QSignalSpy answered(&state, &PrintPreviewDialogState::answered);
    QObject* root = loader.loadText("import QtQuick\nimport Korvanta.Printing\nItem {\n"
                                    "    id: root\n    required property PrintPreviewDialogState preview\n"
                                    "    PrintPreviewDialog { preview: root.preview; Component.onCompleted: open() }\n}\n",
                                    {{QStringLiteral("preview"), QVariant::fromValue(&state)}}, 1366, 820);
    ASSERT_NE(root, nullptr);
    QCoreApplication::processEvents();
    QQuickItem* close = loader.find(QStringLiteral("previewCloseButton"));
    ASSERT_NE(close, nullptr);
    QMetaObject::invokeMethod(close, "clicked");
    ASSERT_EQ(answered.count(), 1);
    EXPECT_FALSE(answered.at(0).at(0).toBool());
    loader.expectNoWarnings();
}

TEST_P(PreviewPage, DISABLED_BarcodeCardNamesWhatIsMissing)
{
    QObject* root = loader.loadText("import QtQuick\nimport Korvanta.Printing\n"
                                    "BarcodeLabelPreview { width: 400; name: '   '; code: '  '; priceText: '$5.00' }\n",
                                    {}, 600, 400);
    ASSERT_NE(root, nullptr);
    const bool english = QByteArray(GetParam().language) == "en";
    QQuickItem* name = root->findChild<QQuickItem*>(QStringLiteral("barcodeLabelName"));
    QQuickItem* code = root->findChild<QQuickItem*>(QStringLiteral("barcodeLabelCode"));
    QQuickItem* price = root->findChild<QQuickItem*>(QStringLiteral("barcodeLabelPrice"));
    ASSERT_TRUE(name && code && price);
    EXPECT_EQ(name->property("text").toString(), english ? QStringLiteral("Unnamed product") : QStringLiteral("منتج بدون اسم"));
    EXPECT_EQ(code->property("text").toString(), english ? QStringLiteral("No barcode") : QStringLiteral("بدون باركود"));
    EXPECT_EQ(code->property("color").value<QColor>(), QColor(0xF5, 0x9E, 0x0B));
    EXPECT_TRUE(price->property("text").toString().endsWith(QStringLiteral(": $5.00")));

    root->setProperty("code", QStringLiteral(" SKU-000123 "));
    EXPECT_EQ(code->property("text").toString(), QStringLiteral("SKU-000123"));
    loader.expectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Languages, PreviewPage, ::testing::Values(
    PageCase{"ArabicLightImage", "ar", "light", false},
    PageCase{"ArabicDarkPdf", "ar", "dark", true},
    PageCase{"EnglishLightPdf", "en", "light", true},
    PageCase{"EnglishDarkImage", "en", "dark", false},
    PageCase{"KurdishLightPdf", "ckb", "light", true},
    PageCase{"KurdishDarkImage", "ckb", "dark", false}),
    CaseName());

} // namespace
