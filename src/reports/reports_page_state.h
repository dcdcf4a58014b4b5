#pragma once

#include "core/workshop_controller.h"
#include "reports/reports_figures.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

struct ReportTexts;

// One of the six report sections: the rows of panels it shows, as display records.
class ReportSectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Sections belong to the reports page.")
    Q_PROPERTY(int tab READ tab CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    ReportSectionState(int tab, QObject* parent) : QObject(parent), m_tab(tab) {}
    int tab() const { return m_tab; }
    const QVariantList& rows() const { return m_rows; }
    void setRows(QVariantList rows);

Q_SIGNALS:
    void rowsChanged();

private:
    int m_tab;
    QVariantList m_rows;
};

// The reports page: the header card, the six tab cards with their badges and the section of
// the selected tab. Every record is rebuilt when the figures or the language change, never on
// a tab switch or a resize; the geometry of the page's elements is computed here as well.
class ReportsPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReportsFigures* operations READ operations WRITE setOperations NOTIFY operationsChanged REQUIRED)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(ReportSectionState* section READ section NOTIFY selectedTabChanged)
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged)
    Q_PROPERTY(QVariantMap header READ header NOTIFY headerChanged)

public:
    explicit ReportsPageState(QObject* parent = nullptr);
    ~ReportsPageState() override;

    ReportsFigures* operations() const { return m_figures; }
    void setOperations(ReportsFigures* figures);
    int selectedTab() const { return m_selected; }
    ReportSectionState* section() const { return m_sections[size_t(m_selected)]; }
    Q_INVOKABLE ReportSectionState* sectionAt(int tab) const;
    const QVariantList& tabs() const { return m_tabs; }
    const QVariantMap& header() const { return m_header; }

    // Selecting the tab already shown does nothing.
    Q_INVOKABLE void selectTab(int tab);

    // --- geometry of the page's elements ---------------------------------------------------
    Q_INVOKABLE int metricGridColumns(double width, double minTileWidth) const;
    Q_INVOKABLE double metricTileWidth(double width, double minTileWidth) const;
    Q_INVOKABLE bool sideBySide(double width, int count) const;
    Q_INVOKABLE bool tabStripScrolls(double width) const;
    Q_INVOKABLE int tabColumns(double width) const;
    Q_INVOKABLE double tabCardWidth(double width) const;
    Q_INVOKABLE double chartHeight(double screenHeight) const;
    Q_INVOKABLE double chartBarHeight(double value, double scale, double screenHeight) const;

Q_SIGNALS:
    void operationsChanged();
    void selectedTabChanged();
    void tabsChanged();
    void headerChanged();

private:
    void rebuild();
    ReportTexts texts() const;

    QPointer<WorkshopController> m_workshop;
    QPointer<ReportsFigures> m_figures;
    QList<QMetaObject::Connection> m_connections;
    int m_selected = 0;
    std::vector<ReportSectionState*> m_sections;
    QVariantList m_tabs;
    QVariantMap m_header;
};
