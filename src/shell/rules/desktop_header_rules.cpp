/*
 * Stateless helpers for the top header: the width check, the date text and the install-id chip,
 * whose two functions trim alike so that a blank id counts as none.
 */
#include "shell/rules/desktop_header_rules.h"

bool headerUsesOneRow(double bandWidth)
{
    return bandWidth >= kHeaderOneRowMinWidth;
}

QString headerDateText(const QDate& date, bool arabicNumberDateStyle, const QLocale& locale)
{
    return locale.toString(date, arabicNumberDateStyle ? QStringLiteral("yyyy/MM/dd")
                                                       : QStringLiteral("MMM d, yyyy"));
}

bool hasInstallIdChip(const QString& installId)
{
    return !installId.trimmed().isEmpty();
}

QString installIdChipText(const QString& installId)
{
    return installId.trimmed().left(8);
}
