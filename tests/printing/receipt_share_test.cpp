/*
 * Covers the receipt PDF that is shared as a file: its name, its page size, the share request and
 * message, and the folder it is written to. Table-driven tests handle names, papers and share
 * outcomes, with a scripted share object in place of a real sheet. Page checks write or generate a
 * PDF and measure it with pdfinfo; the shared page is also rasterised to read its QR code. The
 * folder tests work on the real file system, before and after a share or the construction of a
 * ReceiptPrinting.
 */
#include "receipt_fixture.h"

#include "printing/service_receipt.h"
#include "support/named_case.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

// "Page size: 155.91 x 780.94 pts" of pdfinfo, in millimetres.
QSizeF pdfPageSizeMm(const QString& file)
{
    const QString info = QString::fromUtf8(runOnPdf(QStringLiteral("pdfinfo"), {file}));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    if (!m.hasMatch())
        return {};
    // Points to millimetres: 155.91 × 25.4 / 72 is 55.0 and 780.94 × 25.4 / 72 is 275.5. When no
    // size line is found, the invalid size returned above fails any comparison with a real page.
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

struct FileNameCase : NamedCase
{
    const char* ticketId;
    const char* fileName;
};

class ReceiptFileName : public ::testing::TestWithParam<FileNameCase>
{
};

TEST_P(ReceiptFileName, KeepsOnlySafeCharacters)
{
    EXPECT_EQ(ReceiptPrinting::receiptPdfFileName(QString::fromUtf8(GetParam().ticketId)),
              QString::fromUtf8(GetParam().fileName));
}

// One underscore replaces each character outside the kept set, not each run and not each UTF-8
// byte. "../../" becomes six underscores after the one in the prefix, and the two Arabic digits
// become two although they take four bytes.
const FileNameCase kFileNames[] = {
    {{"SlashAndBlank"}, "12/34 56", "receipt_12_34_56.pdf"},
    {{"AllowedKept"}, "Ab-9_z", "receipt_Ab-9_z.pdf"},
    {{"ClimbingOut"}, "../../etc", "receipt_______etc.pdf"},
    {{"ArabicDigits"}, "١٢", "receipt___.pdf"},
};
INSTANTIATE_TEST_SUITE_P(Ids, ReceiptFileName, ::testing::ValuesIn(kFileNames), CaseName());

TEST_F(ReceiptFixture, ThermalPageIs55MillimetresWideAndAsTallAsTheImage)
{
    // The page keeps the image's proportions at 55 mm and adds half a millimetre: 1800 / 360 × 55
    // + 0.5 = 275.5.
    QImage image(360, 1800, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString file = path(QStringLiteral("strip.pdf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(ReceiptPrinting::thermalReceiptPdf(image));
    out.close();
    const QSizeF page = pdfPageSizeMm(file);
    EXPECT_NEAR(page.width(), 55, 0.05);
    EXPECT_NEAR(page.height(), 275.5, 0.05);
}

struct SharedPageCase : NamedCase
{
    int paperMm;
    double widthMm;
    double heightMm;  // 0: as long as the strip
};

class SharedPdfPage : public ReceiptFixture, public ::testing::WithParamInterface<SharedPageCase>
{
};

TEST_P(SharedPdfPage, FollowsThePaper)
{
    workshop().saveSetting(Setting::printerPaperWidthMm, GetParam().paperMm);
    const std::optional<QString> file = QCoro::waitFor(receipts->generateReceiptPdf(ticket()));
    ASSERT_TRUE(file);
    const QSizeF page = pdfPageSizeMm(*file);
    EXPECT_NEAR(page.width(), GetParam().widthMm, 0.1);
    if (GetParam().heightMm > 0) {
        EXPECT_NEAR(page.height(), GetParam().heightMm, 0.1);
    } else {
        // The strip's length depends on the receipt's content, so the expected height comes from
        // an image built for the same ticket instead of a fixed number.
        const std::optional<QImage> strip = QCoro::waitFor(receipts->buildReceiptImage(ticket()));
        ASSERT_TRUE(strip);
        // The PDF writer keeps page sizes in whole points (0.35 mm).
        EXPECT_NEAR(page.height(), double(strip->height()) / strip->width() * 55 + 0.5, 0.2);
    }
    // Page-rendered back by a real rasteriser, the QR still reads as the tracking link.
    const QString prefix = path(QStringLiteral("shared-page"));
    // No page range is needed here: -singlefile renders the first page and stops.
    runOnPdf(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), *file, prefix});
    EXPECT_EQ(decodeQr(QImage(prefix + QStringLiteral(".png"))), receiptTrackingLink(workshop(), ticket().ticketId));
}

// Both roll widths share a 55 mm page; the paper setting changes the PDF only from roll to
// document size.
const SharedPageCase kSharedPages[] = {
    {{"Paper58"}, 58, 55, 0},
    {{"Paper80"}, 80, 55, 0},
    {{"A4"}, 210, 210, 297},
};
INSTANTIATE_TEST_SUITE_P(Papers, SharedPdfPage, ::testing::ValuesIn(kSharedPages), CaseName());

struct OutcomeCase : NamedCase
{
    ShareOutcome outcome;
    const char* detail;
    const char* thrown;
    const char* title;
    const char* message;
    bool isError;
};

class ShareOutcomeCase : public ReceiptFixture, public ::testing::WithParamInterface<OutcomeCase>
{
};

TEST_P(ShareOutcomeCase, TellsWhatTheSheetReported)
{
    share.answer = {GetParam().outcome, QString::fromUtf8(GetParam().detail)};
    // A thrown text takes precedence over the answer: the SheetFailed row answers Shared, yet the
    // user must see the error with the thrown text.
    share.throwText = QString::fromUtf8(GetParam().thrown);
    const DeviceModel t = ticket();
    QCoro::waitFor(receipts->shareReceiptPdf(t));

    // Fatal, because the request is indexed next. One request is expected for failing outcomes
    // too, so a failure is not retried.
    ASSERT_EQ(share.requests.size(), 1);
    const ShareRequest& request = share.requests[0];
    EXPECT_EQ(QFileInfo(request.filePath).fileName(), QStringLiteral("receipt_12345678.pdf"));
    // Both sides go through absolutePath, so a different spelling of the same folder does not fail
    // the test.
    EXPECT_EQ(QFileInfo(request.filePath).absolutePath(), QDir(receipts->shareFolder()).absolutePath());
    // The request passes a path and not the bytes, so the file has to outlast the call.
    EXPECT_TRUE(QFileInfo::exists(request.filePath));
    EXPECT_EQ(request.mimeType, QStringLiteral("application/pdf"));
    EXPECT_EQ(request.text, buildReceiptMessage(workshop(), t));
    EXPECT_EQ(request.subject, QStringLiteral("Service receipt # 12345678"));
    EXPECT_EQ(request.title, QStringLiteral("Send receipt PDF"));
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0].title, QString::fromUtf8(GetParam().title));
    EXPECT_EQ(snacks[0].message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(snacks[0].isError, GetParam().isError);
}

// The failure detail, whether reported or thrown, is appended to "Failed to share PDF: ". Opening
// the folder instead of a sheet counts as information, not as an error.
const OutcomeCase kOutcomes[] = {
    {{"Shared"}, ShareOutcome::Shared, "", "", "Done", "Receipt PDF shared successfully", false},
    {{"Dismissed"}, ShareOutcome::Dismissed, "", "", "Info", "PDF is ready. Select Share app from share sheet.", false},
    {{"NoSheetOpenedTheFolder"}, ShareOutcome::OpenedFolder, "", "", "Info",
     "Receipt PDF saved and its folder opened; the receipt text is on the clipboard to send.", false},
    {{"Unavailable"}, ShareOutcome::Unavailable, "no file manager opened the folder", "", "Error",
     "Failed to share PDF: no file manager opened the folder", true},
    {{"SheetFailed"}, ShareOutcome::Shared, "", "the sheet crashed", "Error", "Failed to share PDF: the sheet crashed",
     true},
};
INSTANTIATE_TEST_SUITE_P(Outcomes, ShareOutcomeCase, ::testing::ValuesIn(kOutcomes), CaseName());

TEST_F(ReceiptFixture, ReceiptFolderIsPrivateAndAPlantedLinkIsReplacedNotFollowed)
{
    const QString folder = receipts->shareFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString outside = path(QStringLiteral("outside.txt"));
    QFile victim(outside);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep me");
    victim.close();
    const QString target = QDir(folder).filePath(QStringLiteral("receipt_12345678.pdf"));
    // The link sits at the very name the share is about to write. Opening that path for writing
    // would follow it and overwrite outside.txt, so the old entry has to be replaced first.
    ASSERT_TRUE(QFile::link(outside, target));

    QCoro::waitFor(receipts->shareReceiptPdf(ticket()));
    ASSERT_EQ(share.requests.size(), 1);
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF"));
    // The mask keeps just the group and other read bits; an empty result means that neither is
    // set.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    // The same ticket again: the same file, written anew.
    QCoro::waitFor(receipts->shareReceiptPdf(ticket()));
    ASSERT_EQ(share.requests.size(), 2);
    // The name depends on the ticket alone, so a second share reuses the path and receipts do not
    // pile up for one ticket.
    EXPECT_EQ(share.requests[1].filePath, share.requests[0].filePath);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("receipt_*.pdf")}, QDir::Files).size(), 1);
}

TEST_F(ReceiptFixture, EarlierReceiptsAreRemovedAtStartAndNothingElse)
{
    const QString folder = receipts->shareFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"receipt_old.pdf", "receipt_older.pdf", "notes.txt"}) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        // Opening for writing is enough to create an empty file, and the QFile closes it at the
        // end of the loop body.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Construction alone does the clearing; no method is called on the object. The fixture's own
    // instance already exists, so the files written above meet a fresh start only here.
    ReceiptPrinting again(workshop(), *operations, *service, *printers, share, folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
}

} // namespace
