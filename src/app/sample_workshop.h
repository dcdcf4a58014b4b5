#pragma once

#include <QtCore/QtGlobal>

class AppDatabase;

// Fills an empty store with a small, believable phone-repair workshop in Baghdad and Erbil:
// some forty tickets in every status with their customers and payments, spare parts and
// storehouse products (a few at or below their minimum), expenses, installment plans,
// coupons and raffles. Every time is placed relative to `nowMs`, so the figures that depend
// on the day (today's schedule, overdue tickets, warranties) always have something to show.
// Used for screenshots and demonstrations; never on a workshop's own store.
void seedSampleWorkshop(AppDatabase& store, qint64 nowMs);
