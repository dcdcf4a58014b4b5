/*
 * Passes the money fields' questions to MoneyInputFormatter; the limit is written with two
 * decimals before it is formatted.
 */
#include "shell/app_ui/typed_input.h"

#include "core/money_input_formatter.h"

TypedInput::TypedInput(QObject* parent) : QObject(parent) {}

bool TypedInput::moneyExceedsLimit(const QString& text) const
{
    return MoneyInputFormatter::exceedsLimit(text);
}

QString TypedInput::moneyLimitText() const
{
    return MoneyInputFormatter::format(QString::number(kMaxMoneyAmount, 'f', 2));
}
