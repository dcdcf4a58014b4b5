#pragma once

#include <QtCore/QString>

// The names of the figures the features publish (PublishedFigures) and the shell reads: the
// profits (reports) and the debts (receivables).
namespace PublishedFigureNames {
inline const QString kTodayProfit = QStringLiteral("todayProfit");
inline const QString kMonthProfit = QStringLiteral("monthProfit");
// The number of debt entries, and the sum of their remaining amounts.
inline const QString kDebtEntryCount = QStringLiteral("debtEntryCount");
inline const QString kTotalDebtAmount = QStringLiteral("totalDebtAmount");
} // namespace PublishedFigureNames
