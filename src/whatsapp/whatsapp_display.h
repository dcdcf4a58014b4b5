#pragma once

#include "core/workshop_controller.h"

#include <QtCore/QString>
#include <QtGui/QColor>

// What the WhatsApp cards share on screen: their colours and the isolate that keeps a number,
// a clock or an address in its own direction inside a right-to-left sentence (on screen only:
// stored and sent texts keep their exact form).
namespace WhatsappColors {
inline const QColor kGreen{QStringLiteral("#16A34A")};
inline const QColor kGreenText{QStringLiteral("#15803D")};
inline const QColor kAmber{QStringLiteral("#F59E0B")};
inline const QColor kAmberText{QStringLiteral("#B45309")};
inline const QColor kTeal{QStringLiteral("#0F766E")};
inline const QColor kBlue{QStringLiteral("#2563EB")};
inline const QColor kPurple{QStringLiteral("#7C3AED")};
inline const QColor kRed{QStringLiteral("#DC2626")};
inline const QColor kSlate{QStringLiteral("#64748B")};
} // namespace WhatsappColors

inline QString whatsappDisplayIsolate(const WorkshopController& w, const QString& text)
{
    if (text.isEmpty() || (!w.isArabicLanguage() && !w.isKurdishLanguage()))
        return text;
    return QChar(0x2066) + text + QChar(0x2069);
}
