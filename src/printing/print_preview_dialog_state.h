#pragma once

#include "platform/print_service.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>

class QTimer;

// What the preview before printing shows and its one answer. Built afresh for every preview
// by the print operations; the dialog reads it and answers it.
class PrintPreviewDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the print operations")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString jobName READ jobName CONSTANT)
    Q_PROPERTY(QString paperLabel READ paperLabel CONSTANT)
    Q_PROPERTY(QString sendAsLine READ sendAsLine CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString printLabel READ printLabel CONSTANT)
    Q_PROPERTY(bool isDocumentPaper READ isDocumentPaper CONSTANT)
    Q_PROPERTY(bool isPdf READ isPdf CONSTANT)
    // A QVariant for QML: QImage is not a type the QML tools know.
    Q_PROPERTY(QVariant image READ imageValue CONSTANT)
    Q_PROPERTY(double imageAspect READ imageAspect CONSTANT)
    Q_PROPERTY(double pageAspect READ pageAspect CONSTANT)
    Q_PROPERTY(bool isRendering READ isRendering NOTIFY pagesChanged)
    Q_PROPERTY(QVariantList pages READ pages NOTIFY pagesChanged)
    Q_PROPERTY(QString renderError READ renderError NOTIFY pagesChanged)
    Q_PROPERTY(bool isAnswered READ isAnswered NOTIFY answered)

public:
    static constexpr int kPdfDpi = 180;
    static constexpr unsigned kAccentArgb = 0xFF10B981;

    struct Texts
    {
        QString title, jobName, paperLabel, sendAsLine, hint, cancelLabel, printLabel;
    };

    // An image preview (the PNG of the image that will print).
    PrintPreviewDialogState(const Texts& texts, const QImage& image, bool documentPaper, QObject* parent = nullptr);
    // A PDF preview: the pages are rendered after the dialog first shows.
    PrintPreviewDialogState(const Texts& texts, const QByteArray& pdf, bool documentPaper, double paperWidthMm,
                            double paperHeightMm, QObject* parent = nullptr);
    ~PrintPreviewDialogState() override;

    QString title() const { return m_texts.title; }
    QString jobName() const { return m_texts.jobName; }
    QString paperLabel() const { return m_texts.paperLabel; }
    QString sendAsLine() const { return m_texts.sendAsLine; }
    QString hint() const { return m_texts.hint; }
    QString cancelLabel() const { return m_texts.cancelLabel; }
    QString printLabel() const { return m_texts.printLabel; }
    bool isDocumentPaper() const { return m_documentPaper; }
    bool isPdf() const { return !m_pdf.isNull(); }
    QImage image() const { return m_image; }
    QVariant imageValue() const { return QVariant::fromValue(m_image); }
    double imageAspect() const;
    // Height over width of the page format the PDF view lays pages on.
    double pageAspect() const;
    PrintPageFormat pageFormat() const { return m_pageFormat; }
    QByteArray pdf() const { return m_pdf; }
    bool isRendering() const { return m_rendering; }
    QVariantList pages() const { return m_pages; }
    QString renderError() const { return m_renderError; }
    bool isAnswered() const { return m_answered; }
    bool answeredPrint() const { return m_print; }

    // Sizes of the dialog for a window, in logical pixels.
    Q_INVOKABLE double dialogWidth(double windowWidth) const;
    Q_INVOKABLE double dialogHeight(double windowHeight) const;
    Q_INVOKABLE double imageDisplayWidth(double dialogWidth) const;
    Q_INVOKABLE double pdfPageWidth(double dialogWidth) const;

    // Starts rendering the PDF pages (once); the view calls it when it is shown.
    Q_INVOKABLE void renderPages();
    // Print (true) or Cancel, the close button, a tap outside (false). The first answer counts.
    Q_INVOKABLE void answer(bool print);

Q_SIGNALS:
    void pagesChanged();
    void answered(bool print);

private:
    void renderNextPage();

    Texts m_texts;
    QImage m_image;
    QByteArray m_pdf;
    bool m_documentPaper = false;
    PrintPageFormat m_pageFormat;
    bool m_rendering = false;
    bool m_renderStarted = false;
    int m_nextPage = 0;
    QVariantList m_pages;
    QString m_renderError;
    bool m_answered = false;
    bool m_print = false;
    struct Pdf;
    std::unique_ptr<Pdf> m_document;
};
