#pragma once

class WorkshopController;

// The reports' links to the rest of the application: the page the Reports section shows, and
// today's and this month's profit for the home screen. The debts ledger's figures (totals,
// entries, installment progress) reach the reports through ReportsFigures's receivables
// provider, installed here once the receivables compute them.
void registerReportsActions(WorkshopController& workshop);
