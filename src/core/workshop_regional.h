#pragma once

#include "core/money_format.h"
#include "core/regional_settings.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

struct RegionalChange;
struct SettingChange;
class WorkshopController;

// The workshop's language, number-and-date format, country and currency: the setters the
// settings page calls, and the texts and values said in them (money, dates, phone numbers).
// The values themselves are the controller's settings fields.
class WorkshopRegional : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    WorkshopRegional(WorkshopController& workshop, QObject* parent);

    // Each stores every key it may have changed, in one transaction, before the new values
    // show; a failed write shows "Error" and changes nothing.
    Q_INVOKABLE bool updateAppLanguage(const QString& code);
    Q_INVOKABLE bool updateNumberDateFormatPreference(const QString& value);
    Q_INVOKABLE bool updateCountrySelection(const QString& code);
    Q_INVOKABLE bool updateManualCurrencyEnabled(bool enabled);
    // False (with "Invalid currency code") for a code the system does not know.
    Q_INVOKABLE bool updateManualCurrencyCode(const QString& code);

    // Texts and values in the workshop's language, currency, number locale and dial code.
    Q_INVOKABLE QString appLanguageLabel(const QString& code) const;
    Q_INVOKABLE QString formatMoney(double amount) const;
    // Empty for a time stamp outside the platform's date range (QML cannot catch).
    Q_INVOKABLE QString formatDateTimeFromMillis(qint64 ms) const;
    Q_INVOKABLE QString formatDateTimeWithClockFromMillis(qint64 ms) const;
    // The key of a typed number for the workshop's dial code, also the form printed on
    // receipts, labels and reports.
    Q_INVOKABLE QString normalizePhoneNumber(const QString& phone) const;
    Q_INVOKABLE QString phoneForInternational(const QString& phone) const;

    // The language, number-and-date preference, country and currency as one value: the
    // number and date conventions follow from it (core/number_date_format.h).
    RegionalSettings settings() const;

private:
    // The settings load shows the values it decided over all the regional rows.
    friend class WorkshopController;
    void show(const RegionalSettings& settings);
    // Stores `leading` and every row of `change` in one transaction, then shows the values.
    bool commit(const RegionalChange& change, std::vector<SettingChange> leading);

    WorkshopController& m_workshop;
    // The money format of the settings it was built for, with the amounts it formatted: a
    // page built again after a write shows mostly the amounts it showed before, and one
    // amount through the number formatter costs microseconds. Any other language, number
    // preference, currency, country or currency locale starts it afresh; the texts are
    // dropped past kMoneyTexts amounts.
    struct MoneyTexts
    {
        QString appLanguage;
        QString preference;
        QString currency;
        QString country;
        QString currencyLocale;
        std::optional<MoneyFormat> format;
        QHash<quint64, QString> byAmount;  // by the amount's bits
    };
    static constexpr qsizetype kMoneyTexts = 2048;
    mutable MoneyTexts m_moneyTexts;
};
