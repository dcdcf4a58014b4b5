#pragma once

#include "core/money_format.h"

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
    // The same for a bare text (a paste, a value set from code). A text that reads whole as
    // one number in exponent form ("1e5") is written out in full; one whose amount the store
    // cannot keep to the cent is left as typed, so the field can say why it is refused rather
    // than show another amount.
    static QString format(const QString& text);
    // True when the text reads as an amount beyond kMaxMoneyAmount (or not finite): such a
    // field is refused, with its message, and never saved.
    static bool exceedsLimit(const QString& text);
};

// Why a field holding such an amount is refused, through the caller's tr(ar, en); the money
// fields' own note under the field says the same.
template <typename Translate>
QString moneyLimitMessage(const Translate& tr)
{
    return tr(QStringLiteral("المبلغ أكبر مما يحفظه البرنامج بدقة، والحد الأقصى %1"),
              QStringLiteral("The amount is larger than the app keeps exactly; the most is %1"))
        .arg(MoneyInputFormatter::format(QString::number(kMaxMoneyAmount, 'f', 2)));
}
