#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

// The codecs of settings rows the controller holds but a feature reads and writes (the online
// store's lists, the technicians, the WhatsApp templates, the printer's label size), installed
// by that feature's module before the first settings load. Each decoder never throws and
// gives its empty value for blank or invalid text; each encoder gives the stored text of a
// decoded value. Without a codec the stored text is kept exactly as it is, so a setting nobody
// can read yet is never rewritten.
struct FeatureSettingCodecs
{
    std::function<QVariantList(const QString&)> decodeOnlineStoreCategories;
    std::function<QString(const QVariantList&)> encodeOnlineStoreCategories;
    std::function<QVariantList(const QString&)> decodeOnlineStoreProducts;
    std::function<QString(const QVariantList&)> encodeOnlineStoreProducts;
    std::function<QVariantList(const QString&)> decodeOnlineStoreBanners;
    std::function<QString(const QVariantList&)> encodeOnlineStoreBanners;
    std::function<QVariantList(const QString&)> decodeTechnicianDirectory;
    std::function<QString(const QVariantList&)> encodeTechnicianDirectory;
    std::function<QVariantMap(const QString&)> decodeWhatsappMessageTemplates;
    std::function<QString(const QVariantMap&)> encodeWhatsappMessageTemplates;
    // The label-size preset of a stored text ("auto_38" when none matches).
    std::function<QString(const QString&)> normalizePrinterLabelSize;
};

// Getters over the loaded lists that a feature above the shell owns (the profits: reports;
// the debts: receivables), read by the home screen and the badges after every reload. Left
// empty, the shell shows a dash rather than a made-up zero.
struct PublishedFigures
{
    std::function<double()> todayProfit;
    std::function<double()> monthProfit;
    std::function<qint64()> debtEntryCount;  // the number of debt entries
    std::function<double()> totalDebtAmount; // the sum of their remaining amounts
};
