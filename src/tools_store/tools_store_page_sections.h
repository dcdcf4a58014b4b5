#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class ToolsStorePageState;

// A part of the tools store page's state that the page reads by section
// (`state.filters.sortLabels`). It holds no data of its own: it reads the page state's, and
// says `changed` when the page state's signals for its values do.
class ToolsStorePageSection : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ToolsStorePageSection(ToolsStorePageState& page);

Q_SIGNALS:
    void changed();

protected:
    QString tr(const QString& ar, const QString& en, const QString& ckb = QString()) const;

    ToolsStorePageState& m_page;
};

// The country setup a new account goes through before the store opens.
class ToolsStoreSetupSection : public ToolsStorePageSection
{
    Q_OBJECT
    QML_ANONYMOUS
    // Q_OBJECT declares a tr of its own.
    using ToolsStorePageSection::tr;
    Q_PROPERTY(QString setupCountryCode READ setupCountryCode NOTIFY changed)
    Q_PROPERTY(QString setupCountryName READ setupCountryName NOTIFY changed)
    Q_PROPERTY(QString setupCountryFlag READ setupCountryFlag NOTIFY changed)
    Q_PROPERTY(QString setupErrorMessage READ setupErrorMessage NOTIFY changed)
    Q_PROPERTY(bool completingSetup READ completingSetup NOTIFY changed)
    Q_PROPERTY(bool canCompleteSetup READ canCompleteSetup NOTIFY changed)

public:
    explicit ToolsStoreSetupSection(ToolsStorePageState& page);

    QString setupCountryCode() const;
    QString setupCountryName() const;
    QString setupCountryFlag() const;
    QString setupErrorMessage() const;
    QString setupError() const;
    bool completingSetup() const;
    bool canCompleteSetup() const;
    // The country the picker gave (an ISO code); ignored while the setup request runs.
    Q_INVOKABLE void chooseSetupCountry(const QString& code);
    Q_INVOKABLE void completeSetup();
    QCoro::Task<void> runCompleteSetup();
};

// The catalog's order and price bounds, as the filter sheet sets them.
class ToolsStoreFilterSection : public ToolsStorePageSection
{
    Q_OBJECT
    QML_ANONYMOUS
    // Q_OBJECT declares a tr of its own.
    using ToolsStorePageSection::tr;
    Q_PROPERTY(int productSort READ productSort NOTIFY changed)
    Q_PROPERTY(int priceBoundCount READ priceBoundCount NOTIFY changed)
    Q_PROPERTY(QString sortButtonLabel READ sortButtonLabel NOTIFY changed)
    Q_PROPERTY(QStringList sortLabels READ sortLabels NOTIFY changed)
    // Any of the search, the category or a price bound narrows the list.
    Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY changed)

public:
    explicit ToolsStoreFilterSection(ToolsStorePageState& page);

    int productSort() const;
    std::optional<double> minPrice() const;
    std::optional<double> maxPrice() const;
    int priceBoundCount() const;
    QString sortButtonLabel() const;
    QStringList sortLabels() const;
    bool filtersActive() const;
    // The filter sheet's Apply: false (nothing changed) when the range is not valid.
    Q_INVOKABLE bool applyFilters(int sort, const QString& minText, const QString& maxText);
    Q_INVOKABLE void resetFilters();
    // A bound as the sheet's field starts: the amount in the wallet currency without commas.
    Q_INVOKABLE QString priceBoundText(bool maximum) const;
};

// The category strip and the subcategory levels under the chosen category.
class ToolsStoreCategorySection : public ToolsStorePageSection
{
    Q_OBJECT
    QML_ANONYMOUS
    // Q_OBJECT declares a tr of its own.
    using ToolsStorePageSection::tr;
    Q_PROPERTY(QString activeCategoryName READ activeCategoryName NOTIFY changed)
    Q_PROPERTY(bool hasActiveCategory READ hasActiveCategory NOTIFY changed)
    // "All" and the root categories: id, name, imageUrl, icon ("all", "root", "sub"), accent,
    // selected.
    Q_PROPERTY(QVariantList categoryTiles READ categoryTiles NOTIFY changed)
    Q_PROPERTY(int rootCategoryCount READ rootCategoryCount NOTIFY changed)
    // Per level: title, count, chips (id, name, imageUrl, countLine, hasChildren, selected,
    // accent).
    Q_PROPERTY(QVariantList subcategoryLevels READ subcategoryLevels NOTIFY changed)

public:
    explicit ToolsStoreCategorySection(ToolsStorePageState& page);

    QString activeCategoryName() const;
    bool hasActiveCategory() const;
    QVariantList categoryTiles() const;
    int rootCategoryCount() const;
    QVariantList subcategoryLevels() const;
};

// The banners over the catalog and the one shown.
class ToolsStoreBannerSection : public ToolsStorePageSection
{
    Q_OBJECT
    QML_ANONYMOUS
    // Per banner: image, desktopImage (the picture of each layout).
    Q_PROPERTY(QVariantList banners READ banners NOTIFY changed)
    Q_PROPERTY(double bannerRatio READ bannerRatio NOTIFY changed)
    Q_PROPERTY(double bannerDesktopRatio READ bannerDesktopRatio NOTIFY changed)
    Q_PROPERTY(int bannerIndex READ bannerIndex WRITE setBannerIndex NOTIFY bannerIndexChanged)

public:
    explicit ToolsStoreBannerSection(ToolsStorePageState& page);

    QVariantList banners() const;
    double bannerRatio() const;
    double bannerDesktopRatio() const;
    int bannerIndex() const;
    void setBannerIndex(int index);

Q_SIGNALS:
    void bannerIndexChanged();
};

// The layout of the catalog by the page's width.
class ToolsStoreLayoutSection : public ToolsStorePageSection
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using ToolsStorePageSection::ToolsStorePageSection;

    Q_INVOKABLE static bool isDesktopLayout(bool embedded, double width) { return embedded && width >= 900; }
    Q_INVOKABLE static bool isWideLayout(double width) { return width >= 620; }
    Q_INVOKABLE static double sideMargin(bool embedded, double width);
    Q_INVOKABLE static int gridColumns(double width, bool desktop, bool wide);
    Q_INVOKABLE static bool stripOverflows(int entries, double width, bool desktop);
};
