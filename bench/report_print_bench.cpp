// The report renderers on a long report: a 2,000-line all-devices text built from the large
// workshop's tickets, drawn as the 58 mm and the A4 image and as the A4 PDF, and a 500-row
// shortage table as the A4 image; each beside its floor, filling and PNG-encoding a blank
// image of the same size. Peak resident memory is reported with every run.
#include "large_workshop.h"

#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/sql_connection.h"
#include "platform/device_info.h"
#include "platform/key_store.h"
#include "platform/timer.h"
#include "printing/report_image.h"
#include "printing/report_pdf.h"

#include <benchmark/benchmark.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <sys/resource.h>

namespace {

// Prepares both report texts once, so the benchmarks time drawing and not the query or the string
// building.
struct ReportBench : BenchWorkshop
{
    QString devicesText;
    QString shortageText;

    ReportBench()
    {
        QStringList lines{QStringLiteral("All Devices Report"), QStringLiteral("Printed at: 2026/12/15 10:00")};
        {
            // Opened read-only because the folder is shared, and kept in its own block so that the
            // connection is closed before the database is reset for this bench's own folder.
            SqlConnection db(QDir(sharedLargeWorkshopFolder()).filePath(AppDatabase::kFileName),
                             SqlConnection::Mode::ReadOnly);
            // The fixed order with a limit picks the same tickets on every run over the same data.
            const auto rows = db.query(QStringLiteral(
                "SELECT ticketId, customerName, deviceModel, issue, estimatedCost, paid FROM devices ORDER BY id LIMIT 285"));
            for (const SqlRow& row : rows) {
                lines << QStringLiteral("----------------")
                      << QStringLiteral("[%1] %2").arg(row.value(QStringLiteral("ticketId")).toText(),
                                                      row.value(QStringLiteral("deviceModel")).toText())
                      << QStringLiteral("Customer: ") + row.value(QStringLiteral("customerName")).toText()
                      << QStringLiteral("Issue: ") + row.value(QStringLiteral("issue")).toText()
                      << QStringLiteral("Total: ") + row.value(QStringLiteral("estimatedCost")).toText()
                      << QStringLiteral("Paid: ") + row.value(QStringLiteral("paid")).toText();
            }
        }
        devicesText = lines.join(QLatin1Char('\n'));
        QStringList shortage{QStringLiteral("Spare Parts Shortage Report"), QStringLiteral("----------------"),
                             QStringLiteral("[Items]"), QStringLiteral("# | Item | Current | Required |")};
        // Both %1 markers take the row number, counted from 1, and the current stock cycles
        // through 0, 1 and 2. For i = 4 the row reads "5 | Spare part model 5 | 1 | 5 |".
        for (int i = 0; i < 500; ++i)
            shortage << QStringLiteral("%1 | Spare part model %1 | %2 | %3 |").arg(i + 1).arg(i % 3).arg(5);
        shortageText = shortage.join(QLatin1Char('\n'));

        // From here on the bench works in its own folder, so the settings saved below do not go
        // into the shared workshop.
        AppDatabase::resetForTests(folder.path());
        workshop = std::make_unique<WorkshopController>(environment());
        workshop->primeStartupAppearance();
        workshop->onInit();
        workshop->saveSetting(Setting::workshopName, QStringLiteral("Fix Point"));
        workshop->saveSetting(Setting::appLanguage, QStringLiteral("en"));
    }
};

// Built on the first call, which each benchmark makes before its loop, so the setup stays out of
// the timings.
ReportBench& reportBench()
{
    static ReportBench b;
    return b;
}

// On Linux ru_maxrss is in KiB, so 204800 becomes 200 MiB. It is the high-water mark of the whole
// process and never falls, so a run's figure also covers the setup and the benchmarks that ran
// before it.
void peakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

// Carries the drawn size out of the timed loop in BM_ReportImage, where the image itself ends with
// each iteration.
QSize lastSize;

// The first argument is the paper width in mm; the second picks the text, 0 for devices and
// anything else for the shortage table.
void BM_ReportImage(benchmark::State& state)
{
    ReportBench& b = reportBench();
    const bool shortage = state.range(1) != 0;
    ReportImageOptions options;
    options.paperWidthMm = int(state.range(0));
    // Gives 1428 pixels for the 210 mm runs and 360 for the 58 mm run. BM_FloorBlankImageEncoded
    // repeats this choice, and the two must stay equal for the floor to have the report's size.
    options.rasterWidthPx = options.paperWidthMm >= 210 ? 1428 : 360;
    for (auto _ : state) {
        const ReportImage drawn = drawReportImage(*b.workshop, shortage ? b.shortageText : b.devicesText, options);
        lastSize = drawn.image.size();
        benchmark::DoNotOptimize(drawn.image.constBits());
    }
    state.counters["height_px"] = lastSize.height();
    state.SetLabel(shortage ? "500-row shortage table" : "2,000-line all-devices text");
    peakMemory(state);
}
// The shortage table is drawn only at 210 mm, while the devices text is drawn at both widths.
BENCHMARK(BM_ReportImage)->Args({58, 0})->Args({210, 0})->Args({210, 1})->Unit(benchmark::kMillisecond);

void BM_ReportPdfA4(benchmark::State& state)
{
    ReportBench& b = reportBench();
    ReportPdfOptions options;
    options.paperWidthMm = 210;
    // Declared outside the loop so that the last PDF's size is still at hand for the counter.
    qsizetype bytes = 0;
    for (auto _ : state) {
        // Uses the same devices text as the 210 mm image run, so the two renderers can be
        // compared.
        const QByteArray pdf = buildNativeReportPdf(*b.workshop, b.devicesText, options);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["pdf_KiB"] = double(bytes) / 1024.0;
    peakMemory(state);
}
BENCHMARK(BM_ReportPdfA4)->Unit(benchmark::kMillisecond);

// The floor: a blank image of the report's size filled and encoded.
void BM_FloorBlankImageEncoded(benchmark::State& state)
{
    ReportBench& b = reportBench();
    ReportImageOptions options;
    options.paperWidthMm = int(state.range(0));
    options.rasterWidthPx = options.paperWidthMm >= 210 ? 1428 : 360;
    // Draws the real report once, untimed, just to learn its size, since the height depends on the
    // text. This drawing still counts towards the peak memory reported at the end.
    const QSize size = drawReportImage(*b.workshop, state.range(1) ? b.shortageText : b.devicesText, options).image.size();
    for (auto _ : state) {
        QImage image(size, QImage::Format_RGB32);
        // A QImage created from a size has uninitialised pixels, so the fill is needed for a blank
        // page and for the same PNG input each time.
        image.fill(Qt::white);
        QByteArray png;
        // Encoding goes to memory, so no disk time enters the floor.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(png.constData());
    }
    state.counters["height_px"] = size.height();
    peakMemory(state);
}
// The same argument pairs as BM_ReportImage, so each drawing has a floor under matching arguments.
BENCHMARK(BM_FloorBlankImageEncoded)->Args({58, 0})->Args({210, 0})->Args({210, 1})->Unit(benchmark::kMillisecond);

} // namespace
