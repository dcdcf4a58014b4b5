/*
 * Gathers everything the compatibility page remembers into one QObject that QML creates, and
 * offers it through properties and invokable calls. QML writes operations, embedded and
 * searchText; the rest is read-only from outside and announced mainly by one shared signal,
 * changed(). Four section objects live inside the state, keep a reference to it and read its
 * private fields as friends. Each request is numbered by nextSerial(), so that an answer arriving
 * late can be told from the current one.
 */
#pragma once

#include "compatibility/compatibility_page_sections.h"
#include "compatibility/compatibility_records_model.h"
#include "compatibility/rules/compatibility_records.h"

#include <QCoro/QCoroTask>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class CompatibilityOperations;
class WorkshopController;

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
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    // The page's sections, each read by name (`state.browse.stage`).
    Q_PROPERTY(CompatibilityMeasures* measures READ measures CONSTANT)
    Q_PROPERTY(CompatibilitySummary* summary READ summary CONSTANT)
    Q_PROPERTY(CompatibilityBrowse* browse READ browse CONSTANT)
    Q_PROPERTY(CompatibilityResults* results READ results CONSTANT)

public:
    explicit CompatibilityPageState(QObject* parent = nullptr);
    ~CompatibilityPageState() override;

    // Null until a setter has run and again once the operations object is destroyed, because the
    // field is a QPointer that does not own it. Callers must check it on every use.
    CompatibilityOperations* operations() const { return m_operations; }
    void setOperations(CompatibilityOperations* operations);
    bool embedded() const { return m_embedded; }
    void setEmbedded(bool embedded);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    // Text of blanks only counts as no text, while searchText() still returns it as typed.
    bool hasSearchText() const { return !m_searchText.trimmed().isEmpty(); }

    bool signedIn() const;
    bool isLoading() const { return m_isLoading; }
    bool hasSearched() const { return m_hasSearched; }
    QString errorCode() const { return m_errorCode; }
    QString selectedCategoryKey() const { return m_categoryKey; }
    QString selectedSubCategoryKey() const { return m_subCategoryKey; }
    // Refers to the live member, so neither the list nor a record in it may be held across an
    // await or a change of the results.
    const std::vector<CompatibilityRecord>& recordList() const { return m_records; }
    const std::vector<CompatibilityCategory>& categories() const { return m_categories; }
    quint64 requestSerial() const { return m_serial; }
    // Depends on the text as well as on loading, but its property notifies through changed(). A
    // text edit that flips the answer therefore has to emit that signal too.
    bool canSubmit() const { return hasSearchText() && !m_isLoading; }

    // The sections are members, so their addresses stay the same for the life of the page. This is
    // what allows their properties to be CONSTANT, and nobody else may delete them.
    CompatibilityMeasures* measures() { return &m_measures; }
    CompatibilitySummary* summary() { return &m_summary; }
    CompatibilityBrowse* browse() { return &m_browse; }
    const CompatibilityBrowse* browse() const { return &m_browse; }
    CompatibilityResults* results() { return &m_results; }

    // The page is on screen: a forced overview when signed in.
    Q_INVOKABLE void open();
    Q_INVOKABLE void loadOverview(bool force);
    Q_INVOKABLE void runSearch(bool forceRefresh = false);
    Q_INVOKABLE void selectCategory(const QString& key);
    Q_INVOKABLE void selectSubCategory(const QString& key);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void clearSearch() { setSearchText(QString()); }

    // The awaited forms (tests and the pull-to-refresh).
    QCoro::Task<void> loadOverviewTask(bool force);
    QCoro::Task<void> runSearchTask(bool forceRefresh);

Q_SIGNALS:
    void operationsChanged();
    void embeddedChanged();
    void searchTextChanged();
    // Stands for loading, error, sign-in and selection together. Set all fields that belong to one
    // step before emitting it, or bindings will read a half-updated state.
    void changed();
    // The search field takes the focus (after the stage has been built).
    void focusSearchRequested();

private:
    friend class CompatibilityPageSection;
    friend class CompatibilityMeasures;
    friend class CompatibilitySummary;
    friend class CompatibilityBrowse;
    friend class CompatibilityResults;

    void scheduleSearch();
    void onSignedInChanged();
    // Counts up before returning, so the first request is 1. If request 1 is still waiting when
    // request 2 starts, m_serial is 2, and comparing 1 with requestSerial() shows the first answer
    // to be stale.
    quint64 nextSerial() { return ++m_serial; }
    void clearResults();
    void rebuildRows();
    // Overloads the static tr() that Q_OBJECT adds. Two plain string literals would pick that
    // const char* form, so both texts must be passed as QString.
    QString tr(const QString& ar, const QString& en) const;
    WorkshopController* workshop() const;
    QString formatCount(qint64 value) const;
    QString recordCategoryLabel(const CompatibilityRecord& record) const;
    QString recordSubCategoryLabel(const CompatibilityRecord& record) const;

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
    // The sections are declared last on purpose: the fields above are ready when the sections
    // receive *this, and are still alive while the sections are destroyed.
    CompatibilityMeasures m_measures{*this};
    CompatibilitySummary m_summary{*this};
    CompatibilityBrowse m_browse{*this};
    CompatibilityResults m_results{*this};
};
