// The controller's formatting entry points for pages and QML, over the pure functions of
// translation, number_date_format, money_format and phone_numbers.
#include "core/workshop_controller.h"

#include "core/money_format.h"
#include "core/number_date_format.h"
#include "core/phone_numbers.h"
#include "core/translation.h"

// The leading `::` in these methods reaches the free function, since the member of the same name
// hides it inside the class.
QString WorkshopController::appLanguageLabel(const QString& code) const
{
    return ::appLanguageLabel(m_appLanguage, code);
}

QString WorkshopController::formatMoney(double amount) const
{
    // The regional settings are asked for on each call, so a changed currency or language shows in
    // the next text.
    return ::formatMoney(regionalSettings(), amount);
}

double WorkshopController::roundMoney(double amount) const
{
    // Takes no settings, so the rounding is the same whatever currency is chosen.
    return ::roundMoney(amount);
}

QString WorkshopController::formatDateTimeFromMillis(qint64 ms) const
{
    // Working out the locale and formatting are both inside the try: a failure of either is logged
    // and gives an empty text.
    try {
        return ::formatDateTimeFromMillis(ms, ::numberFormattingLocale(regionalSettings()));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Date format error:" << e.what();
        return QString();
    }
}

QString WorkshopController::formatDateTimeWithClockFromMillis(qint64 ms) const
{
    try {
        return ::formatDateTimeWithClockFromMillis(ms, ::numberFormattingLocale(regionalSettings()));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Date format error:" << e.what();
        return QString();
    }
}

QString WorkshopController::normalizePhoneNumber(const QString& phone) const
{
    return ::normalizePhoneNumber(phone, m_defaultDialCode);
}

QString WorkshopController::phoneForInternational(const QString& phone) const
{
    // The workshop's own dial code goes along as the default.
    return phoneForInternationalWithDial(phone, m_defaultDialCode);
}
