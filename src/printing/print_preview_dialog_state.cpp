/*
 * Holds the state behind a print preview: either one image, or a PDF turned into page images step
 * by step. renderPages loads the PDF once, then renderNextPage reschedules itself until the pages
 * run out, and pagesChanged reports each step to the view. Independently of rendering, answer
 * records one decision and emits it.
 */
#include "printing/print_preview_dialog_state.h"

#include "printing/printer_sizes.h"

#include <QtCore/QBuffer>
#include <QtCore/QTimer>
#include <QtPdf/QPdfDocument>

#include <algorithm>
#include <cmath>

struct PrintPreviewDialogState::Pdf
{
    // Declaration order matters: members are destroyed in reverse, so the document goes before the
    // buffer it reads, and the buffer before its bytes.
    QByteArray bytes;
    QBuffer buffer{&bytes};
    QPdfDocument document;
};

PrintPreviewDialogState::PrintPreviewDialogState(const Texts& texts, const QImage& image, bool documentPaper,
                                                 QObject* parent)
    : QObject(parent), m_texts(texts), m_image(image), m_documentPaper(documentPaper)
{
}

// A null array becomes an empty non-null one because isPdf tests for null. isRendering is already
// true before renderPages runs.
PrintPreviewDialogState::PrintPreviewDialogState(const Texts& texts, const QByteArray& pdf, bool documentPaper,
                                                 double paperWidthMm, double paperHeightMm, QObject* parent)
    : QObject(parent),
      m_texts(texts),
      m_pdf(pdf.isNull() ? QByteArray("") : pdf),
      m_documentPaper(documentPaper),
      m_pageFormat(pdfPreviewPageFormat(paperWidthMm, paperHeightMm)),
      m_rendering(true)
{
}

// Defaulted here, where Pdf is a complete type, as the unique_ptr needs for deletion.
PrintPreviewDialogState::~PrintPreviewDialogState() = default;

double PrintPreviewDialogState::imageAspect() const
{
    return m_image.width() > 0 ? double(m_image.height()) / m_image.width() : 1.0;
}

double PrintPreviewDialogState::pageAspect() const
{
    return m_pageFormat.widthPt > 0 ? m_pageFormat.heightPt / m_pageFormat.widthPt : 1.0;
}

double PrintPreviewDialogState::dialogWidth(double windowWidth) const
{
    // A window 800 wide gives 776, one of 1000 gives the cap of 860, and one of 10 gives 0 rather
    // than a negative width.
    return std::max(std::min(windowWidth - 24, 860.0), 0.0);
}

double PrintPreviewDialogState::dialogHeight(double windowHeight) const
{
    return std::max(std::min(windowHeight - 36, 760.0), 0.0);
}

double PrintPreviewDialogState::imageDisplayWidth(double dialogWidth) const
{
    return m_documentPaper ? std::min(0.66 * dialogWidth, 430.0) : std::min(0.46 * dialogWidth, 300.0);
}

double PrintPreviewDialogState::pdfPageWidth(double dialogWidth) const
{
    return std::min(0.74 * dialogWidth, m_documentPaper ? 560.0 : 340.0);
}

void PrintPreviewDialogState::renderPages()
{
    if (!isPdf() || m_renderStarted)
        return;
    m_renderStarted = true;
    m_document = std::make_unique<Pdf>();
    m_document->bytes = m_pdf;
    m_document->buffer.open(QIODevice::ReadOnly);
    m_document->document.load(&m_document->buffer);
    // One page per turn of the event loop, so the spinner keeps turning on long documents.
    QTimer::singleShot(0, this, [this] { renderNextPage(); });
}

void PrintPreviewDialogState::renderNextPage()
{
    QPdfDocument& document = m_document->document;
    if (document.status() == QPdfDocument::Status::Loading) {
        QTimer::singleShot(0, this, [this] { renderNextPage(); });
        return;
    }
    if (document.status() != QPdfDocument::Status::Ready || m_nextPage >= document.pageCount()) {
        if (document.status() == QPdfDocument::Status::Error && m_pages.isEmpty())
            m_renderError = QStringLiteral("The document could not be read");
        m_rendering = false;
        Q_EMIT pagesChanged();
        return;
    }
    const QSizeF points = document.pagePointSize(m_nextPage);
    // Points are 1/72 inch: 595 pt becomes 595 * 180 / 72 = 1487.5, rounded to 1488 pixels. The
    // minimum of 1 avoids an empty size.
    const QSize pixels(std::max(1, int(std::lround(points.width() * kPdfDpi / 72.0))),
                       std::max(1, int(std::lround(points.height() * kPdfDpi / 72.0))));
    QImage page = document.render(m_nextPage, pixels);
    // Advances before the null check, so a page that fails to render is skipped, not retried.
    ++m_nextPage;
    if (!page.isNull())
        m_pages.append(QVariant::fromValue(page));
    Q_EMIT pagesChanged();
    QTimer::singleShot(0, this, [this] { renderNextPage(); });
}

void PrintPreviewDialogState::answer(bool print)
{
    if (m_answered)
        return;
    // Both fields are set before the signal, so its receivers read the final answer.
    m_answered = true;
    m_print = print;
    Q_EMIT answered(print);
}
