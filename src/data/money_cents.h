#pragma once

#include <optional>

// An amount rounded to cents when the product by a hundred tells the cents on its own: it
// lies clear of a half by more than its own rounding error, so every rule for breaking a
// tie gives the same cents. The result is the double nearest the two-decimal text, as
// parsing that text gives. None near a tie, for an amount of 1e13 or more and for one that
// is not finite: the caller then rounds from the exact digits.
std::optional<double> centsClearOfTie(double amount);
