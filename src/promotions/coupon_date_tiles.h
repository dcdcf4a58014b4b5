#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

class WorkshopController;

// A date tile of the coupon form and the distribution sheet: what it shows ("yyyy/MM/dd
// HH:mm" in the number-and-date locale) and what the date and time pickers open on.
QVariantMap couponDateTile(const WorkshopController& workshop, qint64 ms);
// The picked day at the picked hour and minute, local time.
qint64 pickedDateTimeMs(int year, int month, int day, int hour, int minute);
// The same date at 00:00 local time.
qint64 startOfDayMs(qint64 ms);

inline constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
