#pragma once

#include "reports/rules/desktop_metrics.h"
#include "reports/rules/profit_ledger.h"
#include "reports/rules/reports_data.h"

#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;
class Timer;
class WorkshopController;

// The reports' figures of one workshop, kept between reads: each group is computed at its
// first read after one of its own tables was loaded again (or the local date changed), so a
// tab switch, a resize or a layout pass of the header tiles reads what is there. The shell's
// tiles, the home screen and the reports page all read this one copy, which the reports
// module makes and publishes as the `ReportsOps` singleton.
class ReportsFigures : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportsOps)
    QML_SINGLETON

public:
    explicit ReportsFigures(WorkshopController& workshop, QObject* parent = nullptr);
    ~ReportsFigures() override;

    static void setQmlInstance(ReportsFigures* figures);
    static ReportsFigures* qmlInstance();
    static ReportsFigures* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    WorkshopController& workshop() const { return m_workshop; }

    // The debts ledger and the installment plans, as the receivables compute them. Without a
    // provider (or while it gives none) the figures built on them are unavailable.
    void setReceivablesProvider(ReportReceivablesProvider provider);
    bool hasReceivables() const { return bool(m_provider); }
    // What the provider gives has changed: the figures built on it are read again.
    void receivablesChanged();

    const ReportTicketFigures& tickets();
    const ReportStockFigures& stock();
    const ReportSalesFigures& sales();
    const ReportDamageFigures& damages();
    const ReportExpenseFigures& expenses();
    const ReportProfitFigures& profits();
    // Today's and this month's profits: from the full ledger when it is up to date, otherwise
    // from one kept to this month, so the home needs no ledger of every record.
    const ReportPeriodProfits& periodProfits();
    const std::optional<ReportDebtFigures>& debts();
    const DesktopFigures& desktop();
    // Every group, brought up to date.
    const ReportsData& data();

    // The profit of any period, both ends included (epoch ms).
    double profitBetween(qint64 fromMs, qint64 toMs);

Q_SIGNALS:
    // Once per reload that loaded a table any figure reads, and when the local date changes.
    void figuresChanged();

private:
    enum Group : unsigned {
        kTickets = 1u << 0,
        kStock = 1u << 1,
        kRetailSales = 1u << 2,
        kPartSales = 1u << 3,
        kDamages = 1u << 4,
        kExpenses = 1u << 5,
        kProfits = 1u << 6,
        kDebts = 1u << 7,
        kDesktop = 1u << 8,
        kPeriodProfits = 1u << 9,
        kAll = (1u << 10) - 1,
    };
    enum Term : unsigned {
        kRepairsTerm = 1u << 0,
        kRetailTerm = 1u << 1,
        kPartsTerm = 1u << 2,
        kDamageTerm = 1u << 3,
        kCollectionsTerm = 1u << 4,
        kExpensesTerm = 1u << 5,
        kAllTerms = (1u << 6) - 1,
    };
    struct TableUse
    {
        const char* table;
        unsigned groups;
        unsigned terms;
    };
    static const TableUse kTableUses[];
    void watch();
    void markTable(const char* table);
    bool readsTable(const QString& table) const;
    // A new local date makes every figure of a period, and every count at a moment, stale.
    // Whether the date moved.
    bool followDate();
    void armMidnight();
    const ProfitLedger& ledger();
    // The terms `terms` of `ledger` read again from the lists.
    void fillLedger(ProfitLedger& ledger, unsigned terms);
    bool stale(Group g) const { return (m_dirty & g) != 0; }

    WorkshopController& m_workshop;
    ReportReceivablesProvider m_provider;
    ProfitLedger m_ledger;
    ReportsData m_data;
    ReportPeriodProfits m_periodProfits;
    DesktopFigures m_desktop;
    unsigned m_dirty = kAll;
    unsigned m_dirtyTerms = kAllTerms;
    QDate m_date;
    std::unique_ptr<Timer> m_midnight;
};
