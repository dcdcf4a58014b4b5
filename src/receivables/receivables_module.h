#pragma once

#include "modularity/app_context.h"

// The receivables: expenses, customers, debts with their monthly reminders, and installment
// plans. It hands the debts list the payments and receipts of the tickets, part sales and
// cashier sales, the customers their call button, photo clean-up and prints, and the plans
// their messaging and history print; and it gives the shell the Customers section's page, the
// customer form, and the expenses, debts and installments panes with their pages of their own.
class ReceivablesModule final : public AppModule
{
public:
    // What the debts', installments' and expenses' badges read (none where null), each with
    // the signals after which it is read again.
    struct BadgeCounts
    {
        ShellCount debtEntries;
        ShellFollow debtsFollow;
        ShellCount activeInstallmentPlans;
        ShellFollow installmentsFollow;
        ShellCount activeExpenses;
        ShellFollow expensesFollow;
    };

    void prepare(AppContext& context) override;
    void provide(AppContext& context) override;
    void connect(AppContext& context) override;

    // The expenses, debts and installments entries with their pages, and the actions that push
    // the pages on their own.
    static void addShellEntries(AppContext& context, const BadgeCounts& counts = {});
    // The debts, installments and expenses panes, first of the Operations group, with their
    // badges but without their pages (the shell's own tests show them so), and the home
    // canvas's New Customer action.
    static std::vector<ShellEntry> shellPanes(const BadgeCounts& counts = {});
};

class DebtOperations;
// Publishes the debts' figures for the shell (the badges, the home tiles read them).
void publishDebtFigures(AppContext& context, DebtOperations& debts);
