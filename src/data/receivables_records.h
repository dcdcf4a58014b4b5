#pragma once

#include "data/record_codes.h"
#include "data/sql_connection.h"

#include <QtCore/QString>

#include <optional>
#include <span>
#include <vector>

template <typename Record>
struct RecordColumn;

// One installment plan (installment_plans). Times end in AtMs.
struct InstallmentPlanModel
{
    std::optional<qint64> id;
    DebtSourceType sourceType = DebtSourceType::Device;
    qint64 sourceId = 0;
    QString referenceNo;
    QString customerName;
    QString customerPhone;
    QString title;
    double principalAmount = 0.0;
    double monthlyAmount = 0.0;
    qint64 months = 1;  // at least 1
    InstallmentCalculationMode calculationMode = InstallmentCalculationMode::Duration;
    double ratePercent = 0.0;
    double baseAmount = 0.0;
    double amountPerBase = 0.0;
    qint64 firstDueAtMs = 0;
    qint64 createdAtMs = 0;
    qint64 updatedAtMs = 0;
    bool isActive = true;

    static constexpr const char* kRecordName = "InstallmentPlanModel";
    static std::span<const RecordColumn<InstallmentPlanModel>> columns();
    static InstallmentPlanModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
    // The plan switched off at `updatedAtMs`; everything else, the id included, kept.
    InstallmentPlanModel cancelled(qint64 atMs) const;
};

struct InstallmentPaymentModel
{
    std::optional<qint64> id;
    qint64 planId = 0;
    double amount = 0.0;
    qint64 createdAtMs = 0;
    QString note;
    QString receiptNo;

    static constexpr const char* kRecordName = "InstallmentPaymentModel";
    static std::span<const RecordColumn<InstallmentPaymentModel>> columns();
    static InstallmentPaymentModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// An amount the workshop gave and expects back; creditorName and creditorPhone name the
// person or shop that owes it.
struct ExternalDebtModel
{
    std::optional<qint64> id;
    QString creditorName;
    QString creditorPhone;
    QString title;
    double totalAmount = 0.0;
    QString note;
    bool isActive = true;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    static constexpr const char* kRecordName = "ExternalDebtModel";
    static std::span<const RecordColumn<ExternalDebtModel>> columns();
    static ExternalDebtModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

struct ExternalDebtPaymentModel
{
    std::optional<qint64> id;
    qint64 externalDebtId = 0;
    double amount = 0.0;
    QString note;
    qint64 createdAt = 0;

    static constexpr const char* kRecordName = "ExternalDebtPaymentModel";
    static std::span<const RecordColumn<ExternalDebtPaymentModel>> columns();
    static ExternalDebtPaymentModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// A one-off or recurring workshop expense (expenses).
struct ExpenseModel
{
    std::optional<qint64> id;
    qint64 categoryId = 0;
    QString categoryName;
    QString title;
    double amount = 0.0;
    QString note;
    ExpenseRecurrenceUnit recurrenceUnit = ExpenseRecurrenceUnit::None;
    qint64 recurrenceInterval = 1;  // at least 1
    qint64 firstDueAt = 0;
    bool isActive = true;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    static constexpr const char* kRecordName = "ExpenseModel";
    static std::span<const RecordColumn<ExpenseModel>> columns();
    static ExpenseModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
    bool isRecurring() const { return recurrenceUnit != ExpenseRecurrenceUnit::None; }
};

struct ExpenseCategoryModel
{
    std::optional<qint64> id;
    QString name;
    QString note;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;

    static constexpr const char* kRecordName = "ExpenseCategoryModel";
    static std::span<const RecordColumn<ExpenseCategoryModel>> columns();
    static ExpenseCategoryModel fromMap(const SqlRow& row);
    SqlRow toMap() const;
};

// How a collection spread its sum over the customer's tickets; stored in a payment row's
// `distributionMethod` as "equal" or "manual".
enum class CustomerCollectionDistributionMethod { Equal = 0, Manual = 1 };

// One ticket's share of a collection receipt, rebuilt from its payment row.
struct CustomerCollectionReceiptItem
{
    qint64 deviceId = 0;
    QString ticketId;
    QString deviceModel;
    double amount = 0.0;
    double remainingBefore = 0.0;
    double remainingAfter = 0.0;
};

// A customer's collection receipt: never stored as such, rebuilt from the payments that share
// its receipt number. `createdAt` is in epoch milliseconds; items are ordered by ticket id.
struct CustomerCollectionReceiptModel
{
    QString receiptNo;
    QString customerName;
    QString customerPhone;
    qint64 createdAt = 0;
    double totalAmount = 0.0;
    double remainingBefore = 0.0;
    double remainingAfter = 0.0;
    CustomerCollectionDistributionMethod distributionMethod = CustomerCollectionDistributionMethod::Manual;
    std::vector<CustomerCollectionReceiptItem> items;
};
