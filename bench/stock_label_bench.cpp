// 200 barcode labels at 100x150 and at auto_38: the labels PDF (one label drawn, one picture
// shared by 200 pages) and the ESC/POS stream of 200 copies, each from the label data to the
// finished bytes, beside the floor of QPdfWriter writing 200 pages that hold one shared image
// of the same size. The counters give the output size and, for the PDF, the size of the one
// picture as PNG, so "one image plus a small page cost" can be read off.
#include "printing/printer_sizes.h"
#include "printing/stock_labels.h"

#include <benchmark/benchmark.h>

#include <QtCore/QBuffer>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

namespace {

constexpr int kLabels = 200;
const char* const kPresets[] = {"100x150", "auto_38"};

const PrinterLabelSizePreset& presetOf(const benchmark::State& state)
{
    return printerLabelSizeById(QString::fromLatin1(kPresets[state.range(0)]));
}

StockBarcodeLabelData sample()
{
    return {QStringLiteral("Screen Samsung A12 original"), QStringLiteral("SP-000123-A"), QStringLiteral("12,500 IQD"),
            QStringLiteral("Spare part")};
}

const StockLabelWords kWords{QStringLiteral("Unnamed product"), QStringLiteral("Price"), false};

qsizetype pngSize(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.size();
}

void BM_StockLabelsPdf(benchmark::State& state)
{
    const PrinterLabelSizePreset& preset = presetOf(state);
    qsizetype bytes = 0;
    qsizetype picture = 0;
    for (auto _ : state) {
        const std::optional<QImage> image = drawStockBarcodeLabelImage(sample(), preset, kWords);
        const QByteArray pdf = buildStockBarcodeLabelsPdf(*image, preset, kLabels);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
        state.PauseTiming();
        picture = pngSize(*image);
        state.ResumeTiming();
    }
    state.SetLabel(kPresets[state.range(0)]);
    state.counters["bytes"] = double(bytes);
    state.counters["png"] = double(picture);
    state.counters["per_page"] = double(bytes - picture) / kLabels;
}
BENCHMARK(BM_StockLabelsPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StockLabelsEscPos(benchmark::State& state)
{
    const PrinterLabelSizePreset& preset = presetOf(state);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const std::optional<QImage> image = drawStockBarcodeLabelImage(sample(), preset, kWords);
        const QByteArray stream = buildStockBarcodeLabelBytes(*image, preset, kLabels);
        bytes = stream.size();
        benchmark::DoNotOptimize(stream.constData());
    }
    state.SetLabel(kPresets[state.range(0)]);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_StockLabelsEscPos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: the writer alone, 200 pages of the label's paper, one image of the label's
// raster size drawn on each.
void BM_PdfWriterSharedImageFloor(benchmark::State& state)
{
    const PrinterLabelSizePreset& preset = presetOf(state);
    const StockBarcodeLabelGeometry g = stockBarcodeLabelGeometry(preset);
    QImage image(g.widthPx, g.heightPx, QImage::Format_Grayscale8);
    image.fill(255);
    for (int x = 20; x < g.widthPx - 20; x += 6)
        for (int y = g.heightPx / 2; y < g.heightPx - 30; ++y)
            image.scanLine(y)[x] = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(720);
            writer.setPageSize(QPageSize(QSizeF(g.paperWidthMm, g.paperHeightMm), QPageSize::Millimeter, QString(),
                                         QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            const QRectF target(0, 0, painter.viewport().width(), painter.viewport().height());
            for (int page = 0; page < kLabels; ++page) {
                if (page > 0)
                    writer.newPage();
                painter.drawImage(target, image);
            }
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetLabel(kPresets[state.range(0)]);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_PdfWriterSharedImageFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
