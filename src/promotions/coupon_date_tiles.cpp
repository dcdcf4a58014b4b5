/*
 * Converts between epoch milliseconds and the local calendar fields that the coupon date tiles
 * show and the pickers return.
 */
#include "promotions/coupon_date_tiles.h"

#include "core/workshop_controller.h"

#include <QtCore/QLocale>

QVariantMap couponDateTile(const WorkshopController& workshop, qint64 ms)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms);
    const QLocale locale(numberFormattingLocale(workshop.regional()->settings()));
    return {{QStringLiteral("text"), locale.toString(at, QStringLiteral("yyyy/MM/dd HH:mm"))},
            {QStringLiteral("iso"), at.date().toString(Qt::ISODate)},
            {QStringLiteral("hour"), at.time().hour()},
            {QStringLiteral("minute"), at.time().minute()}};
}

qint64 pickedDateTimeMs(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

qint64 startOfDayMs(qint64 ms)
{
    // Goes through the calendar date because cutting the milliseconds to a multiple of kDayMs
    // would give midnight in UTC, not local midnight.
    return QDateTime(QDateTime::fromMSecsSinceEpoch(ms).date(), QTime(0, 0)).toMSecsSinceEpoch();
}
