#pragma once

#include <QtCore/QString>

// What a money field shows: its text and a collapsed caret.
struct MoneyInputValue
{
    QString text;
    int caret = 0;

    bool operator==(const MoneyInputValue&) const = default;
};

// Rewrites every edit of a money field into a clean, non-negative amount with "," between
// groups of three digits, whatever digits or separators were typed, so that what the user
// sees is what parseMoneyText reads. No state: one instance may serve any number of fields.
class MoneyInputFormatter
{
public:
    // Only the new value is used; the caret always goes to the end of the result.
    MoneyInputValue formatEditUpdate(const MoneyInputValue& oldValue,
                                     const MoneyInputValue& newValue) const;
    // The same for a bare text (a paste, a value set from code).
    static QString format(const QString& text);
};
