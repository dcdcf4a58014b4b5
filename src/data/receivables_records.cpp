#include "data/receivables_records.h"

#include "data/record_fields.h"

#include <algorithm>

InstallmentPlanModel InstallmentPlanModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "InstallmentPlanModel");
    InstallmentPlanModel p;
    p.id = r.id();
    p.sourceType = debtSourceTypeFromStorage(r.text(u"sourceType"));
    p.sourceId = r.integer(u"sourceId");
    p.referenceNo = r.text(u"referenceNo");
    p.customerName = r.text(u"customerName");
    p.customerPhone = r.text(u"customerPhone");
    p.title = r.text(u"title");
    p.principalAmount = r.real(u"principalAmount");
    p.monthlyAmount = r.real(u"monthlyAmount");
    p.months = std::max<qint64>(1, r.integer(u"months", 1));
    p.calculationMode = installmentCalculationModeFromStorage(r.text(u"calculationMode"));
    p.ratePercent = r.real(u"ratePercent");
    p.baseAmount = r.real(u"baseAmount");
    p.amountPerBase = r.real(u"amountPerBase");
    p.firstDueAtMs = r.time(u"firstDueAtMs");
    p.createdAtMs = r.time(u"createdAtMs");
    p.updatedAtMs = r.time(u"updatedAtMs");
    p.isActive = r.flag(u"isActive", true);
    return p;
}

SqlRow InstallmentPlanModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("sourceType"), toStorage(sourceType));
    m.append(QStringLiteral("sourceId"), sourceId);
    m.append(QStringLiteral("referenceNo"), referenceNo);
    m.append(QStringLiteral("customerName"), customerName);
    m.append(QStringLiteral("customerPhone"), customerPhone);
    m.append(QStringLiteral("title"), title);
    m.append(QStringLiteral("principalAmount"), principalAmount);
    m.append(QStringLiteral("monthlyAmount"), monthlyAmount);
    m.append(QStringLiteral("months"), months);
    m.append(QStringLiteral("calculationMode"), toStorage(calculationMode));
    m.append(QStringLiteral("ratePercent"), ratePercent);
    m.append(QStringLiteral("baseAmount"), baseAmount);
    m.append(QStringLiteral("amountPerBase"), amountPerBase);
    m.append(QStringLiteral("firstDueAtMs"), firstDueAtMs);
    m.append(QStringLiteral("createdAtMs"), createdAtMs);
    m.append(QStringLiteral("updatedAtMs"), updatedAtMs);
    m.append(QStringLiteral("isActive"), flagValue(isActive));
    return m;
}

InstallmentPlanModel InstallmentPlanModel::cancelled(qint64 atMs) const
{
    InstallmentPlanModel copy = *this;
    copy.isActive = false;
    copy.updatedAtMs = atMs;
    return copy;
}

InstallmentPaymentModel InstallmentPaymentModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "InstallmentPaymentModel");
    InstallmentPaymentModel p;
    p.id = r.id();
    p.planId = r.integer(u"planId");
    p.amount = r.real(u"amount");
    p.createdAtMs = r.time(u"createdAtMs");
    p.note = r.text(u"note");
    p.receiptNo = r.text(u"receiptNo");
    return p;
}

SqlRow InstallmentPaymentModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("planId"), planId);
    m.append(QStringLiteral("amount"), amount);
    m.append(QStringLiteral("createdAtMs"), createdAtMs);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("receiptNo"), receiptNo);
    return m;
}

ExternalDebtModel ExternalDebtModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "ExternalDebtModel");
    ExternalDebtModel d;
    d.id = r.id();
    d.creditorName = r.text(u"creditorName");
    d.creditorPhone = r.text(u"creditorPhone");
    d.title = r.text(u"title");
    d.totalAmount = r.real(u"totalAmount");
    d.note = r.text(u"note");
    d.isActive = r.flag(u"isActive", true);
    d.createdAt = r.time(u"createdAt");
    d.updatedAt = r.time(u"updatedAt");
    return d;
}

SqlRow ExternalDebtModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("creditorName"), creditorName);
    m.append(QStringLiteral("creditorPhone"), creditorPhone);
    m.append(QStringLiteral("title"), title);
    m.append(QStringLiteral("totalAmount"), totalAmount);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("isActive"), flagValue(isActive));
    m.append(QStringLiteral("createdAt"), createdAt);
    m.append(QStringLiteral("updatedAt"), updatedAt);
    return m;
}

ExternalDebtPaymentModel ExternalDebtPaymentModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "ExternalDebtPaymentModel");
    ExternalDebtPaymentModel p;
    p.id = r.id();
    p.externalDebtId = r.integer(u"externalDebtId");
    p.amount = r.real(u"amount");
    p.note = r.text(u"note");
    p.createdAt = r.time(u"createdAt");
    return p;
}

SqlRow ExternalDebtPaymentModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("externalDebtId"), externalDebtId);
    m.append(QStringLiteral("amount"), amount);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("createdAt"), createdAt);
    return m;
}

ExpenseModel ExpenseModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "ExpenseModel");
    ExpenseModel e;
    e.id = r.id();
    e.categoryId = r.integer(u"categoryId");
    e.categoryName = r.text(u"categoryName");
    e.title = r.text(u"title");
    e.amount = r.real(u"amount");
    e.note = r.text(u"note");
    e.recurrenceUnit = expenseRecurrenceUnitFromStorage(r.text(u"recurrenceUnit"));
    e.recurrenceInterval = std::max<qint64>(1, r.integer(u"recurrenceInterval", 1));
    e.firstDueAt = r.time(u"firstDueAt");
    e.isActive = r.flag(u"isActive", true);
    e.createdAt = r.time(u"createdAt");
    e.updatedAt = r.time(u"updatedAt");
    return e;
}

SqlRow ExpenseModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("categoryId"), categoryId);
    m.append(QStringLiteral("categoryName"), categoryName);
    m.append(QStringLiteral("title"), title);
    m.append(QStringLiteral("amount"), amount);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("recurrenceUnit"), toStorage(recurrenceUnit));
    m.append(QStringLiteral("recurrenceInterval"), recurrenceInterval);
    m.append(QStringLiteral("firstDueAt"), firstDueAt);
    m.append(QStringLiteral("isActive"), flagValue(isActive));
    m.append(QStringLiteral("createdAt"), createdAt);
    m.append(QStringLiteral("updatedAt"), updatedAt);
    return m;
}

ExpenseCategoryModel ExpenseCategoryModel::fromMap(const SqlRow& row)
{
    const RowReader r(row, "ExpenseCategoryModel");
    ExpenseCategoryModel c;
    c.id = r.id();
    c.name = r.text(u"name");
    c.note = r.text(u"note");
    c.createdAt = r.time(u"createdAt");
    c.updatedAt = r.time(u"updatedAt");
    return c;
}

SqlRow ExpenseCategoryModel::toMap() const
{
    SqlRow m;
    m.append(QStringLiteral("id"), optionalValue(id));
    m.append(QStringLiteral("name"), name);
    m.append(QStringLiteral("note"), note);
    m.append(QStringLiteral("createdAt"), createdAt);
    m.append(QStringLiteral("updatedAt"), updatedAt);
    return m;
}
