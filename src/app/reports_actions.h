#pragma once

class DebtOperations;
class WorkshopController;

// The reports' links to the rest of the application: the page the Reports section shows,
// today's and this month's profit for the home screen, and the debts ledger's figures
// (entries, installment progress and their totals) handed to the reports as the receivables
// compute them.
void registerReportsActions(WorkshopController& workshop, DebtOperations* debts);
