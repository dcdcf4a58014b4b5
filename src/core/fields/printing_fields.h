/*
 * Lists the stored settings of two printers, the receipt options and the barcode scanner as two
 * macros that produce nothing until a user passes its own X, which is then expanded once per row
 * in the order written. Each row must keep six arguments: the preprocessor splits at commas
 * outside parentheses, and angle brackets do not protect them, so a codec with two template
 * arguments would count as two. A line comment inside a list would swallow the rows after it,
 * because lines are joined before comments are removed.
 */
#pragma once

// Settings rows of the printers, receipts and the barcode scanner (see appearance_fields.h).
// The second printer's paper and label size default to the main printer's, so the main
// printer's rows come first.
#define KORVANTA_PRINTING_SETTINGS(X)                                                                            \
    X(QString, selectedPrinterMac, SelectedPrinterMac, QString(), "selectedPrinterMac", TextCodec<asStored>)     \
    X(QString, selectedDesktopPrinterUrl, SelectedDesktopPrinterUrl, QString(), "selectedDesktopPrinterUrl",     \
      TextCodec<asStored>)                                                                                       \
    X(QString, selectedDesktopPrinterName, SelectedDesktopPrinterName, QString(), "selectedDesktopPrinterName",  \
      TextCodec<asStored>)                                                                                       \
    X(bool, secondaryPrinterEnabled, SecondaryPrinterEnabled, false, "secondaryPrinterEnabled", FlagCodec)       \
    X(QString, secondaryPrinterRole, SecondaryPrinterRole, QStringLiteral("labels"), "secondaryPrinterRole",     \
      TextCodec<normalizePrinterRole>)                                                                           \
    X(QString, secondarySelectedPrinterMac, SecondarySelectedPrinterMac, QString(), "secondarySelectedPrinterMac", \
      TextCodec<asStored>)                                                                                       \
    X(QString, secondarySelectedDesktopPrinterUrl, SecondarySelectedDesktopPrinterUrl, QString(),                \
      "secondarySelectedDesktopPrinterUrl", TextCodec<asStored>)                                                 \
    X(QString, secondarySelectedDesktopPrinterName, SecondarySelectedDesktopPrinterName, QString(),              \
      "secondarySelectedDesktopPrinterName", TextCodec<asStored>)                                                \
    X(int, printerPaperWidthMm, PrinterPaperWidthMm, 58, "printerPaperWidthMm",                                  \
      ClampedIntegerCodec<normalizePrinterPaperWidthMm>)                                                         \
    X(QString, printerLabelSizeId, PrinterLabelSizeId, QStringLiteral("auto_38"), "printerLabelSizeId",          \
      LabelSizeCodec)                                                                                            \
    X(int, secondaryPrinterPaperWidthMm, SecondaryPrinterPaperWidthMm, 58, "secondaryPrinterPaperWidthMm",       \
      SecondaryPaperWidthCodec)                                                                                  \
    X(QString, secondaryPrinterLabelSizeId, SecondaryPrinterLabelSizeId, QStringLiteral("auto_38"),              \
      "secondaryPrinterLabelSizeId", SecondaryLabelSizeCodec)                                                    \
    X(QString, printReceiptNote, PrintReceiptNote, QString(), "printReceiptNote", TextCodec<normalizeLineEnds>)  \
    X(bool, printPreviewBeforePrint, PrintPreviewBeforePrint, true, "printPreviewBeforePrint", FlagCodec)

// A user that wants the printer rows as well expands both macros. A row added at the end needs a
// backslash on the row before it, or the list stops early and the new row is left as stray code.
// The last test is kept as two rows, a code and a time, which start as an empty string and 0. The
// time needs a qint64: a millisecond count passes the 32-bit limit of 2,147,483,647 after about 25
// days. The key text ties a row to its stored value, so a renamed key no longer finds what was
// saved under the old one.
#define KORVANTA_SCANNER_SETTINGS(X)                                                                             \
    X(QString, desktopBarcodeScannerMode, DesktopBarcodeScannerMode, QStringLiteral("usb_hid"),                  \
      "desktopBarcodeScannerMode", TextCodec<normalizeDesktopBarcodeScannerMode>)                                \
    X(QString, desktopBarcodeScannerName, DesktopBarcodeScannerName, QString(), "desktopBarcodeScannerName",     \
      TextCodec<trimmed>)                                                                                        \
    X(bool, desktopBarcodeScannerAutoFocus, DesktopBarcodeScannerAutoFocus, true, "desktopBarcodeScannerAutoFocus", \
      FlagCodec)                                                                                                 \
    X(QString, desktopBarcodeScannerLastTestCode, DesktopBarcodeScannerLastTestCode, QString(),                  \
      "desktopBarcodeScannerLastTestCode", TextCodec<trimmed>)                                                   \
    X(qint64, desktopBarcodeScannerLastTestAtMs, DesktopBarcodeScannerLastTestAtMs, 0,                           \
      "desktopBarcodeScannerLastTestAtMs", IntegerCodec)
