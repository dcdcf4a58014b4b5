/*
 * Converts actions to the text the shell runs and splits packed arguments back out.
 */
#include "modularity/shell_action.h"

#include <QtCore/QMetaEnum>
#include <QtCore/QUrl>

namespace ShellAction {

QString name(Action action)
{
    const char* key = QMetaEnum::fromType<Action>().valueToKey(int(action));
    if (!key)
        return {};
    QString text = QString::fromLatin1(key);
    // "OpenDevice" becomes "openDevice"; an unknown value has already returned blank.
    text[0] = text[0].toLower();
    return text;
}

QString withArgument(Action action, const QString& argument)
{
    return name(action) + QLatin1Char(':') + argument;
}

QString withArguments(Action action, const QStringList& arguments)
{
    QString joined = name(action);
    // Encoding turns "a:b" into "a%3Ab", so only separators remain as colons.
    for (const QString& argument : arguments)
        joined += QLatin1Char(':') + QString::fromLatin1(QUrl::toPercentEncoding(argument));
    return joined;
}

QStringList arguments(const QString& argument)
{
    QStringList out;
    // Split before decoding, or a decoded colon would cut its argument in two.
    for (const QString& part : argument.split(QLatin1Char(':')))
        out << QUrl::fromPercentEncoding(part.toLatin1());
    return out;
}

} // namespace ShellAction
