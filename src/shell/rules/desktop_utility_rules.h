#pragma once

#include <QtCore/QString>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

// One row of the stock-alerts pane: how full the bar is, how many are missing, and whether
// the row is in the red (nothing left) or the green (some left, but at or below the minimum).
struct LowStockRowFigures
{
    double fillRatio = 1;
    int shortage = 0;
    bool isEmpty = false;
};

LowStockRowFigures lowStockRowFigures(int quantity, int minQuantity);

// A pane header puts its actions beside the title from this inner width, else under it.
constexpr double kPaneActionsBesideMinWidth = 720;
bool paneHeaderActionsBeside(double headerInnerWidth);

// The tracking pane lists this many of the newest tickets.
constexpr int kTrackingPaneDeviceCount = 8;

// The roadmap pane's subtitle: the tagline of the interface's language, else the other one.
QString roadmapTagline(const QString& arabic, const QString& english, bool isArabicLanguage);

// The roadmap content ({taglineAr, taglineEn, latestFeaturesAr, latestFeaturesEn,
// activeGroups: [{titleAr, titleEn, itemsAr, itemsEn}]}) in the interface's language: each
// text and list in it, else in the other one when it is blank, so a roadmap written in one
// language still shows in the other.
struct RoadmapGroupText
{
    QString title;
    QStringList items;
};
struct RoadmapText
{
    QString tagline;
    QStringList latest;
    QList<RoadmapGroupText> groups;
};
RoadmapText roadmapText(const QVariantMap& content, bool isArabicLanguage);

// Parts of one list line joined with " • " (a customer's name and a device model, a ticket
// and its status...). Each part is isolated and the line starts with a mark of the page's
// direction, so that an Arabic name beside Latin text keeps its place in either reading
// direction. Blank parts are left out.
QString joinedDisplayLine(const QStringList& parts, bool rightToLeft);
