#pragma once

#include "reports/technicians/technicians_performance_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

// What the desktop technicians pane shows over the technicians' performance: four summary
// tiles and one row per known technician, in the summaries' order. Both lists are built once
// each time the performance's figures change (a reload of the tickets, payments or damaged
// parts, a directory change, the language) and read as they are.
class DesktopTechniciansPaneState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TechniciansPerformanceState* performance READ performance WRITE setPerformance NOTIFY performanceChanged)
    // {icon, label, value, color}: technicians, received devices, active, delivered profit
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY listsChanged)
    // {name, phoneText, receivedText, profitText, profitColor}
    Q_PROPERTY(QVariantList rows READ rows NOTIFY listsChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY listsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listsChanged)

public:
    explicit DesktopTechniciansPaneState(QObject* parent = nullptr);

    TechniciansPerformanceState* performance() const { return m_performance; }
    void setPerformance(TechniciansPerformanceState* performance);

    QVariantList tiles() const { return m_tiles; }
    QVariantList rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QString emptyText() const { return m_emptyText; }

Q_SIGNALS:
    void performanceChanged();
    void listsChanged();

private:
    void rebuild();

    QPointer<TechniciansPerformanceState> m_performance;
    QVariantList m_tiles;
    QVariantList m_rows;
    QString m_emptyText;
};
