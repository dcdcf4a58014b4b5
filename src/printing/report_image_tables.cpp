// The report image's tables: the items sold and the stock shortage.
#include "printing/report_image_renderer.h"

#include "core/workshop_controller.h"
#include "printing/receipt_icons.h"
#include "printing/receipt_pdf_helpers.h"

namespace ReportImageDrawing {

// Blank lines, footer lines and print-time lines are dropped, and the rest come back trimmed in
// their old order. Both tables parse only these lines, but when they fall back to drawSection they
// hand over the unfiltered list.
QStringList Renderer::consideredLines(const QStringList& lines) const
{
    QStringList out;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (!line.isEmpty() && !rules.isFooterLine(line) && !rules.isPrintMetaLine(line))
            out << line;
    }
    return out;
}

// Lays the shares out from the reading side: from the right edge leftwards when rtl, else from the
// left edge. The result keeps the order of the shares, so cell k belongs in columns[k] in both
// directions. With a row 1000 px wide from 0 and shares 0.12 and 0.5, rtl gives 880 to 1000 and
// then 380 to 880.
std::vector<QRectF> Renderer::tableColumns(const QRectF& row, const std::vector<double>& shares) const
{
    std::vector<QRectF> columns;
    double x = rtl ? row.right() : row.left();
    for (double share : shares) {
        const double width = share * row.width();
        columns.push_back(rtl ? QRectF(x - width, row.top(), width, row.height())
                              : QRectF(x, row.top(), width, row.height()));
        x += rtl ? -width : width;
    }
    return columns;
}

void Renderer::drawTableGrid(const QRectF& row, const std::vector<QRectF>& columns) const
{
    std::vector<double> at;
    // Neighbouring columns both report the edge they share, and rounding can set the two values
    // slightly apart, so positions within half a pixel count as one divider. The row's own left
    // and right edges are skipped, because the card's outline already runs there.
    const auto addDivider = [&](double x) {
        if (x <= row.left() + 0.5 || x >= row.right() - 0.5)
            return;
        for (double taken : at)
            if (std::abs(taken - x) < 0.5)
                return;
        at.push_back(x);
    };
    for (const QRectF& column : columns) {
        addDivider(column.left());
        addDivider(column.right());
    }
    std::sort(at.begin(), at.end());
    for (double x : at)
        vline(x, row.top(), row.bottom(), 0.7 * s);
}

// Measures every row first, reserves the whole height and paints only when there is a painter. The
// returned height leaves out the gap added to y.
double Renderer::drawSalesItemsTable(const QString& heading, const QStringList& lines)
{
    std::vector<std::pair<ReportSalesItem, double>> rows;
    const double cp = u(11);
    for (const QString& line : consideredLines(lines))
        if (std::optional<ReportSalesItem> item = parseSalesItemLine(line)) {
            // Only the item's name may wrap, so it alone sets the row height. The 0.5 repeats the
            // second entry of `shares` below and must change with it. Drawing insets the cell by
            // 0.55 of cp, less than the full cp taken off here, so the painted text has at least
            // the width it was measured for.
            const double h = textHeight(item->item, {9.6, 800, kInk, 2}, 0.5 * w - 2 * cp) + 2 * cp;
            rows.emplace_back(*item, std::max(h, u(46)));
        }
    if (rows.empty())
        return drawSection(heading, lines);
    const std::vector<double> shares{0.12, 0.5, 0.14, 0.24};
    const double headRow = u(42);
    double Hc = titleBarH + headRow;
    for (const auto& row : rows)
        Hc += row.second;
    // This may move y to a new page position, so Y must be read after it.
    ensureDocumentSectionSpace(Hc);
    const double Y = y;
    if (p) {
        drawCard(QRectF(QPointF(L, Y), QPointF(R, Y + Hc)));
        titleBar(Y, heading, QStringLiteral("wallet"), cp);
        const QRectF head(L, Y + titleBarH, w, headRow);
        fill(head, dark);
        const std::vector<QRectF> headColumns = tableColumns(head, shares);
        drawTableGrid(head, headColumns);
        const QString labels[] = {rules.tr("التسلسل", "#"), rules.tr("المادة", "Item"), rules.tr("الكمية", "Qty"),
                                  rules.tr("السعر", "Price")};
        for (size_t c = 0; c < 4; ++c)
            drawTextInRect(labels[c], headColumns[c].adjusted(0.35 * cp, 0.35 * cp, -0.35 * cp, -0.35 * cp),
                           {9.2, 900, Qt::white, 1, Qt::AlignHCenter});
        double top = head.bottom();
        for (size_t i = 0; i < rows.size(); ++i) {
            const QRectF box(L, top, w, rows[i].second);
            if (i % 2 == 1)
                fill(box, kZebra);
            hline(L, R, top, kRule, 0.7 * s);
            const std::vector<QRectF> columns = tableColumns(box, shares);
            drawTableGrid(box, columns);
            const double in = 0.55 * cp;
            const ReportSalesItem& item = rows[i].first;
            drawTextInRect(item.sequence, columns[0].adjusted(in, in, -in, -in), {9, 900, kInk, 1, Qt::AlignHCenter});
            drawTextInRect(item.item, columns[1].adjusted(in, in, -in, -in), {9.6, 800, kInk, 2});
            drawTextInRect(item.quantity, columns[2].adjusted(in, in, -in, -in), {9, 900, kInk, 1, Qt::AlignHCenter});
            drawTextInRect(item.price, columns[3].adjusted(in, in, -in, -in), {9, 900, dark, 1, Qt::AlignHCenter});
            top += rows[i].second;
        }
    }
    // Outside the painter check, so that the measuring run and the painting run move y by the same
    // amount.
    y = Y + Hc + gap;
    return Hc;
}

double Renderer::drawInventoryShortageTable(const QString& heading, const QStringList& lines)
{
    std::vector<std::array<QString, 5>> parsed;
    for (const QString& line : consideredLines(lines))
        if (std::optional<std::array<QString, 5>> cells = parseInventoryShortageTableLine(line))
            parsed.push_back(*cells);
    // The first parsed line is the row of column names, so a table needs at least one more line
    // under it.
    if (parsed.size() < 2)
        return drawSection(heading, lines);
    const double c = u(9);
    const std::vector<double> shares{0.10, 0.38, 0.15, 0.17, 0.20};
    const double headRow = u(44);
    std::vector<double> heights;
    double Hc = titleBarH + headRow;
    for (size_t i = 1; i < parsed.size(); ++i) {
        // The 0.38 repeats the second entry of `shares`, the column this text is drawn in; keep
        // the two equal.
        const double nameH = textHeight(parsed[i][1], {9, 800, kInk, 2}, 0.38 * w - 2 * c);
        const double noteH = textHeight(parsed[i][4], {8.8, 700, kInk, 2}, 0.2 * w - 2 * c);
        // heights has no entry for the row of names, so parsed[i] goes with heights[i - 1] here
        // and in the painting loop.
        heights.push_back(std::max(std::max(nameH, noteH) + 2 * c, u(44)));
        Hc += heights.back();
    }
    // As in the sales table, y is settled here first and the card is drawn from the value it holds
    // afterwards.
    ensureDocumentSectionSpace(Hc);
    const double Y = y;
    if (p) {
        drawCard(QRectF(QPointF(L, Y), QPointF(R, Y + Hc)));
        titleBar(Y, heading, QStringLiteral("note"), c);
        const QRectF head(L, Y + titleBarH, w, headRow);
        fill(head, dark);
        const std::vector<QRectF> headColumns = tableColumns(head, shares);
        drawTableGrid(head, headColumns);
        for (size_t k = 0; k < 5; ++k)
            drawTextInRect(parsed[0][k], headColumns[k].adjusted(0.35 * c, 0.35 * c, -0.35 * c, -0.35 * c),
                           {8.2, 900, Qt::white, 2, Qt::AlignHCenter});
        double top = head.bottom();
        for (size_t i = 1; i < parsed.size(); ++i) {
            const QRectF box(L, top, w, heights[i - 1]);
            // Counted from the first data row, so the second, fourth and so on are shaded.
            if ((i - 1) % 2 == 1)
                fill(box, kZebra);
            hline(L, R, top, kRule, 0.7 * s);
            const std::vector<QRectF> columns = tableColumns(box, shares);
            drawTableGrid(box, columns);
            const double in = 0.45 * c;
            for (size_t k = 0; k < 5; ++k) {
                const QString cell = parsed[i][k].isEmpty() ? QStringLiteral(" ") : parsed[i][k];
                drawTextInRect(cell, columns[k].adjusted(in, in, -in, -in),
                               k == 1 ? TextLook{9, 800, kInk, 2} : TextLook{8.6, 900, kInk, 1, Qt::AlignHCenter});
            }
            top += heights[i - 1];
        }
    }
    y = Y + Hc + gap;
    return Hc;
}

} // namespace ReportImageDrawing
