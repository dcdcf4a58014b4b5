#include "data/money_cents.h"

#include <cmath>

std::optional<double> centsClearOfTie(double amount)
{
    if (!std::isfinite(amount))
        return std::nullopt;
    const double magnitude = std::abs(amount);
    if (magnitude >= 1e13)
        return std::nullopt;
    // Most stored amounts are whole (dinars are never split): already in cents, exactly.
    // Zero comes back positive, as the division below gives it.
    if (magnitude == std::floor(magnitude))
        return amount == 0 ? 0.0 : amount;
    const double scaled = magnitude * 100.0;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    const double ulp = std::nextafter(scaled, HUGE_VAL) - scaled;
    if (std::abs(fraction - 0.5) <= 2 * ulp)
        return std::nullopt;
    const double value = (fraction > 0.5 ? whole + 1 : whole) / 100.0;
    return amount < 0 ? -value : value;
}
