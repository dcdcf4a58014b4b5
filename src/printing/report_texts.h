#pragma once

class InstallmentHistoryText;
class ReportMessages;

// The texts of the plain-text reports whose figures belong to features above printing: the
// customer report (reports) and the installment history (receivables). Each is an interface
// its feature provides and the printing module takes; left null, the print says the report is
// not there yet.
struct PrintedReportTexts
{
    const ReportMessages* reports = nullptr;
    const InstallmentHistoryText* installments = nullptr;
};
