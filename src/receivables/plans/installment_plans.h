#pragma once

#include "data/receivables_records.h"

#include <QtCore/QString>

#include <optional>

class WorkshopController;

// A plan as computed from what the user typed; never stored as such.
struct InstallmentPlanDraft
{
    double totalAmount = 0.0;    // base plus interest
    double monthlyAmount = 0.0;
    qint64 months = 1;           // 1 to 120
    InstallmentCalculationMode calculationMode = InstallmentCalculationMode::Duration;
    double ratePercent = 0.0;
    double baseAmount = 0.0;
    double increaseAmount = 0.0; // the interest in money

    friend bool operator==(const InstallmentPlanDraft&, const InstallmentPlanDraft&) = default;
};

constexpr qint64 kMaxInstallmentMonths = 120;

// None when the base rounds to 0.001 or less, or when a typed total interest is negative.
// Months are held to 1..120; in percent mode the percent to 0..100. Reads nothing.
std::optional<InstallmentPlanDraft> buildInstallmentPlanDraft(InstallmentCalculationMode mode, qint64 months,
                                                              double totalInterest, double baseAmount,
                                                              double percent);

// Checks the customer, the title, the source and the draft (a snackbar and false at the first
// that fails, nothing written), then stores the plan and, with a phone, the customer (under
// the normalised phone); reloads
// and bumps the data version. The plan row and the customer are one transaction, so a refused
// customer leaves no plan behind.
bool createInstallmentPlanForSource(WorkshopController& workshop, const QString& customerName,
                                    const QString& customerPhone, const InstallmentPlanDraft& draft,
                                    const QString& referenceNo, qint64 sourceId, DebtSourceType sourceType,
                                    const QString& title);
