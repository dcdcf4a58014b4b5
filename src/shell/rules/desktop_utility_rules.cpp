#include "shell/rules/desktop_utility_rules.h"

#include <algorithm>

LowStockRowFigures lowStockRowFigures(int quantity, int minQuantity)
{
    LowStockRowFigures figures;
    // A part with no minimum only reaches the list when it has run out: show a full bar so
    // it reads as "the minimum is met", the red colour says it is empty.
    figures.fillRatio = minQuantity > 0 ? std::clamp(double(quantity) / minQuantity, 0.0, 1.0) : 1.0;
    figures.shortage = std::max(0, minQuantity - quantity);
    figures.isEmpty = quantity <= 0;
    return figures;
}

QString joinedDisplayLine(const QStringList& parts, bool rightToLeft)
{
    static const QChar kFirstStrongIsolate(0x2068);
    static const QChar kPopIsolate(0x2069);
    QStringList isolated;
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            isolated << kFirstStrongIsolate + trimmed + kPopIsolate;
    }
    const QChar directionMark(rightToLeft ? 0x200F : 0x200E);
    return directionMark + isolated.join(QStringLiteral(" • "));
}
