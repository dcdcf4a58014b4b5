#pragma once

#include "compatibility/compatibility_records_model.h"
#include "compatibility/rules/compatibility_records.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <vector>

class CompatibilityPageState;

// A part of the compatibility page's state that the page reads by section
// (`state.browse.stage`). It holds no data of its own: it reads the page state's, and says
// `changed` whenever the page state does.
class CompatibilityPageSection : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit CompatibilityPageSection(CompatibilityPageState& page);

Q_SIGNALS:
    void changed();

protected:
    QString tr(const QString& ar, const QString& en) const;

    CompatibilityPageState& m_page;
};

// The measures of the width the page gets, and the page's own colours.
class CompatibilityMeasures : public CompatibilityPageSection
{
    Q_OBJECT
    QML_ANONYMOUS
    // Q_OBJECT declares a tr of its own.
    using CompatibilityPageSection::tr;

    // The data blue, and the green and amber of the data status.
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)

public:
    using CompatibilityPageSection::CompatibilityPageSection;

    static QColor blue() { return QColor::fromRgba(0xFF0284C7); }
    static QColor green() { return QColor::fromRgba(0xFF10B981); }
    static QColor amber() { return QColor::fromRgba(0xFFF59E0B); }

    Q_INVOKABLE bool isWide(double width) const;
    Q_INVOKABLE double sideMargin(double width, double windowWidth) const;
    // columns, spacing, cardWidth, featuredScreens.
    Q_INVOKABLE QVariantMap grid(double width, bool withFeatured) const;
    Q_INVOKABLE double cardHeight(bool compact, bool featured) const;
    Q_INVOKABLE double listPaneWidth(double availableWidth) const;
    Q_INVOKABLE int detailColumns(double bodyWidth) const;
    Q_INVOKABLE double detailTileWidth(double bodyWidth) const;
};

// The overview's figures the header shows.
class CompatibilitySummary : public CompatibilityPageSection
{
    Q_OBJECT
    QML_ANONYMOUS
    // Q_OBJECT declares a tr of its own.
    using CompatibilityPageSection::tr;

    Q_PROPERTY(qint64 totalRecords READ totalRecords NOTIFY changed)
    Q_PROPERTY(qint64 totalMatches READ totalMatches NOTIFY changed)
    Q_PROPERTY(qint64 updatedAtMs READ updatedAtMs NOTIFY changed)
    Q_PROPERTY(QString updatedLabel READ updatedLabel NOTIFY changed)
    Q_PROPERTY(QString totalRecordsText READ totalRecordsText NOTIFY changed)
    Q_PROPERTY(QString totalMatchesText READ totalMatchesText NOTIFY changed)
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)

public:
    using CompatibilityPageSection::CompatibilityPageSection;

    qint64 totalRecords() const;
    qint64 totalMatches() const;
    qint64 updatedAtMs() const;
    QString updatedLabel() const;
    QString totalRecordsText() const;
    QString totalMatchesText() const;
    bool hasData() const { return totalRecords() > 0; }
    static QString updatedLabelFor(qint64 ms, const QString& numberDateLanguage);
};

// The stage shown (the categories, a category's subcategories, or the search of a leaf) and
// the cards and titles of the browsing stages.
class CompatibilityBrowse : public CompatibilityPageSection
{
    Q_OBJECT
    QML_ANONYMOUS
    // Q_OBJECT declares a tr of its own.
    using CompatibilityPageSection::tr;

    // "categories", "sub" or "search"; the key changes with the selection (the animation).
    Q_PROPERTY(QString stage READ stage NOTIFY changed)
    Q_PROPERTY(QString stageKey READ stageKey NOTIFY changed)
    Q_PROPERTY(bool hasLeafSelection READ hasLeafSelection NOTIFY changed)
    Q_PROPERTY(QString selectedCategoryTitle READ selectedCategoryTitle NOTIFY changed)
    Q_PROPERTY(QString selectedLeafTitle READ selectedLeafTitle NOTIFY changed)
    Q_PROPERTY(QString stageParentLabel READ stageParentLabel NOTIFY changed)
    Q_PROPERTY(QColor stageAccent READ stageAccent NOTIFY changed)
    Q_PROPERTY(QString stageAsset READ stageAsset NOTIFY changed)
    Q_PROPERTY(QColor categoryAccent READ categoryAccent NOTIFY changed)
    Q_PROPERTY(QString categoryAsset READ categoryAsset NOTIFY changed)
    // Per card: key, title, subtitle, matchesLabel, accent, asset.
    Q_PROPERTY(QVariantList categoryCards READ categoryCards NOTIFY changed)
    Q_PROPERTY(QString categorySectionSubtitle READ categorySectionSubtitle NOTIFY changed)
    // "loading", "error", "cards" or "empty".
    Q_PROPERTY(QString categoryBrowserState READ categoryBrowserState NOTIFY changed)
    Q_PROPERTY(QVariantList subCategoryCards READ subCategoryCards NOTIFY changed)
    Q_PROPERTY(QString subCategorySectionSubtitle READ subCategorySectionSubtitle NOTIFY changed)

public:
    using CompatibilityPageSection::CompatibilityPageSection;

    QString stage() const;
    QString stageKey() const;
    bool hasLeafSelection() const;
    QString selectedCategoryTitle() const;
    QString selectedLeafTitle() const;
    QString stageParentLabel() const;
    QColor stageAccent() const;
    QString stageAsset() const;
    QColor categoryAccent() const;
    QString categoryAsset() const;
    QVariantList categoryCards() const;
    QString categorySectionSubtitle() const;
    QString categoryBrowserState() const;
    QVariantList subCategoryCards() const;
    QString subCategorySectionSubtitle() const;

    // The main categories shown: the five known keys in their fixed order, those present
    // (a later category under the same key replaces an earlier one).
    std::vector<CompatibilityCategory> mainCategories() const;
    const CompatibilityCategory* selectedCategoryItem() const;

private:
    QString categoryLabel(const CompatibilityCategory& category) const;
    QString subCategoryLabel(const CompatibilitySubCategory& sub) const;
};

// The search's results: their cards, the open card and the texts around the list.
class CompatibilityResults : public CompatibilityPageSection
{
    Q_OBJECT
    QML_ANONYMOUS
    // Q_OBJECT declares a tr of its own.
    using CompatibilityPageSection::tr;

    // "prompt", "loading", "error", "results" or "empty".
    Q_PROPERTY(QString resultsState READ resultsState NOTIFY changed)
    Q_PROPERTY(QString resultsCountText READ resultsCountText NOTIFY changed)
    Q_PROPERTY(QString resultsQueryText READ resultsQueryText NOTIFY changed)
    Q_PROPERTY(CompatibilityRecordsModel* records READ records CONSTANT)
    Q_PROPERTY(QString expandedRowKey READ expandedRowKey NOTIFY changed)
    // The row of the open card (empty when none): the role names of the records model.
    Q_PROPERTY(QVariantMap selectedRecord READ selectedRecord NOTIFY changed)

public:
    using CompatibilityPageSection::CompatibilityPageSection;

    QString resultsState() const;
    QString resultsCountText() const;
    QString resultsQueryText() const;
    CompatibilityRecordsModel* records() const;
    QString expandedRowKey() const;
    QVariantMap selectedRecord() const;
    // A card's header: opens it, or closes it when it is the open one.
    Q_INVOKABLE void toggleRecord(const QString& rowKey);
};
