#pragma once

#include "compatibility/rules/compatibility_records.h"

#include <QCoro/QCoroTask>

#include <QtCore/QAbstractListModel>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class CompatibilityOperations;
class WorkshopController;

// The result cards of one applied search. Two records with the same record key stay apart:
// every row has a row key of its own (the record key, then "#2", "#3" for the repeats).
class CompatibilityRecordsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role {
        RowKeyRole = Qt::UserRole + 1,
        RecordKeyRole,
        DeviceRole,     // trimmed, "" when unnamed
        TitleRole,      // the device or "Unnamed model"
        LabelLineRole,  // brand and subcategory (or category) label, joined by " • "
        MatchCountRole,
        VisibleMatchesRole,
        ExtraInfoRole,  // the extra lines joined by line breaks
    };
    struct Row
    {
        QString rowKey;
        QString recordKey;
        QString device;
        QString title;
        QString labelLine;
        int matchCount = 0;
        QStringList visibleMatches;
        QString extraInfo;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row key of a row, for the screenshot tool and tests that choose a card.
    Q_INVOKABLE QString rowKeyAt(int row) const;
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return m_rows; }
    const Row* find(const QString& rowKey) const;

private:
    std::vector<Row> m_rows;
};

// The state of the compatibility page: the chosen category and subcategory, the last applied
// overview and search, loading and error, the open card, and the serial number that drops an
// answer overtaken by a newer request. The page shows one of three stages, or the sign-in gate
// while the workshop is signed out; every text and measure it shows comes from here.
class CompatibilityPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CompatibilityOperations* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(bool embedded READ embedded WRITE setEmbedded NOTIFY embeddedChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool hasSearchText READ hasSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasSearched READ hasSearched NOTIFY changed)
    Q_PROPERTY(QString errorCode READ errorCode NOTIFY changed)
    Q_PROPERTY(QString selectedCategoryKey READ selectedCategoryKey NOTIFY changed)
    Q_PROPERTY(QString selectedSubCategoryKey READ selectedSubCategoryKey NOTIFY changed)
    Q_PROPERTY(QString expandedRowKey READ expandedRowKey NOTIFY changed)
    Q_PROPERTY(qint64 totalRecords READ totalRecords NOTIFY changed)
    Q_PROPERTY(qint64 totalMatches READ totalMatches NOTIFY changed)
    Q_PROPERTY(qint64 updatedAtMs READ updatedAtMs NOTIFY changed)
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
    Q_PROPERTY(QString updatedLabel READ updatedLabel NOTIFY changed)
    Q_PROPERTY(QString totalRecordsText READ totalRecordsText NOTIFY changed)
    Q_PROPERTY(QString totalMatchesText READ totalMatchesText NOTIFY changed)
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    // Per card: key, title, subtitle, matchesLabel, accent, asset.
    Q_PROPERTY(QVariantList categoryCards READ categoryCards NOTIFY changed)
    Q_PROPERTY(QString categorySectionSubtitle READ categorySectionSubtitle NOTIFY changed)
    // "loading", "error", "cards" or "empty".
    Q_PROPERTY(QString categoryBrowserState READ categoryBrowserState NOTIFY changed)
    Q_PROPERTY(QVariantList subCategoryCards READ subCategoryCards NOTIFY changed)
    Q_PROPERTY(QString subCategorySectionSubtitle READ subCategorySectionSubtitle NOTIFY changed)
    // "prompt", "loading", "error", "results" or "empty".
    Q_PROPERTY(QString resultsState READ resultsState NOTIFY changed)
    Q_PROPERTY(QString resultsCountText READ resultsCountText NOTIFY changed)
    Q_PROPERTY(QString resultsQueryText READ resultsQueryText NOTIFY changed)
    Q_PROPERTY(CompatibilityRecordsModel* records READ records CONSTANT)
    // The row of the open card (empty when none): the role names of the records model.
    Q_PROPERTY(QVariantMap selectedRecord READ selectedRecord NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    // The page's own colours: the data blue, and the green and amber of the data status.
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)

public:
    explicit CompatibilityPageState(QObject* parent = nullptr);
    ~CompatibilityPageState() override;

    CompatibilityOperations* operations() const { return m_operations; }
    void setOperations(CompatibilityOperations* operations);
    bool embedded() const { return m_embedded; }
    void setEmbedded(bool embedded);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    bool hasSearchText() const { return !m_searchText.trimmed().isEmpty(); }

    bool signedIn() const;
    bool isLoading() const { return m_isLoading; }
    bool hasSearched() const { return m_hasSearched; }
    QString errorCode() const { return m_errorCode; }
    QString selectedCategoryKey() const { return m_categoryKey; }
    QString selectedSubCategoryKey() const { return m_subCategoryKey; }
    QString expandedRowKey() const { return m_expandedRowKey; }
    qint64 totalRecords() const { return m_totalRecords; }
    qint64 totalMatches() const { return m_totalMatches; }
    qint64 updatedAtMs() const { return m_updatedAtMs; }
    const std::vector<CompatibilityRecord>& recordList() const { return m_records; }
    const std::vector<CompatibilityCategory>& categories() const { return m_categories; }
    quint64 requestSerial() const { return m_serial; }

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
    QString updatedLabel() const;
    QString totalRecordsText() const { return formatCount(m_totalRecords); }
    QString totalMatchesText() const { return formatCount(m_totalMatches); }
    bool hasData() const { return m_totalRecords > 0; }
    QVariantList categoryCards() const;
    QString categorySectionSubtitle() const;
    QString categoryBrowserState() const;
    QVariantList subCategoryCards() const;
    QString subCategorySectionSubtitle() const;
    QString resultsState() const;
    QString resultsCountText() const;
    QString resultsQueryText() const;
    CompatibilityRecordsModel* records() const { return m_model.get(); }
    QVariantMap selectedRecord() const;
    bool canSubmit() const { return hasSearchText() && !m_isLoading; }
    static QColor blue() { return QColor::fromRgba(0xFF0284C7); }
    static QColor green() { return QColor::fromRgba(0xFF10B981); }
    static QColor amber() { return QColor::fromRgba(0xFFF59E0B); }

    // The main categories shown: the five known keys in their fixed order, those present
    // (a later category under the same key replaces an earlier one).
    std::vector<CompatibilityCategory> mainCategories() const;
    const CompatibilityCategory* selectedCategoryItem() const;

    // The page's texts and figures.
    QString formatCount(qint64 value) const;
    static QString updatedLabelFor(qint64 ms, const QString& numberDateLanguage);
    QString categoryLabel(const CompatibilityCategory& category) const;
    QString subCategoryLabel(const CompatibilitySubCategory& sub) const;
    QString recordCategoryLabel(const CompatibilityRecord& record) const;
    QString recordSubCategoryLabel(const CompatibilityRecord& record) const;
    static QString assetUrl(const QString& fileName);

    // The page is on screen: a forced overview when signed in.
    Q_INVOKABLE void open();
    Q_INVOKABLE void loadOverview(bool force);
    Q_INVOKABLE void runSearch(bool forceRefresh = false);
    Q_INVOKABLE void selectCategory(const QString& key);
    Q_INVOKABLE void selectSubCategory(const QString& key);
    Q_INVOKABLE void goBack();
    // A card's header: opens it, or closes it when it is the open one.
    Q_INVOKABLE void toggleRecord(const QString& rowKey);
    Q_INVOKABLE void clearSearch() { setSearchText(QString()); }

    // Measures of the width the page gets.
    Q_INVOKABLE bool isWide(double width) const;
    Q_INVOKABLE double sideMargin(double width, double windowWidth) const;
    // columns, spacing, cardWidth, featuredScreens.
    Q_INVOKABLE QVariantMap grid(double width, bool withFeatured) const;
    Q_INVOKABLE double cardHeight(bool compact, bool featured) const;
    Q_INVOKABLE double listPaneWidth(double availableWidth) const;
    Q_INVOKABLE int detailColumns(double bodyWidth) const;
    Q_INVOKABLE double detailTileWidth(double bodyWidth) const;

    // The awaited forms (tests and the pull-to-refresh).
    QCoro::Task<void> loadOverviewTask(bool force);
    QCoro::Task<void> runSearchTask(bool forceRefresh);

Q_SIGNALS:
    void operationsChanged();
    void embeddedChanged();
    void searchTextChanged();
    void changed();
    // The search field takes the focus (after the stage has been built).
    void focusSearchRequested();

private:
    void scheduleSearch();
    void onSignedInChanged();
    quint64 nextSerial() { return ++m_serial; }
    void clearResults();
    void rebuildRows();
    QString tr(const QString& ar, const QString& en) const;
    WorkshopController* workshop() const;

    QPointer<CompatibilityOperations> m_operations;
    bool m_embedded = false;
    QString m_searchText;
    bool m_isLoading = false;
    bool m_hasSearched = false;
    QString m_expandedRowKey;
    QString m_categoryKey;
    QString m_subCategoryKey;
    std::vector<CompatibilityRecord> m_records;
    std::vector<CompatibilityCategory> m_categories;
    qint64 m_totalRecords = 0;
    qint64 m_totalMatches = 0;
    qint64 m_updatedAtMs = 0;
    quint64 m_serial = 0;
    QString m_errorCode;
    bool m_lastSignedIn = false;
    std::unique_ptr<CompatibilityRecordsModel> m_model;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
