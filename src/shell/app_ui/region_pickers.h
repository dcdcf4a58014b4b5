#pragma once

#include "core/countries.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// One row of the country picker: the record and its name in the display language.
struct CountryPickerRow
{
    const CountryRecord* country = nullptr;
    QString localizedName;
};

// The country table's rows with their names in `displayLanguage`, in table order; built once
// per opening (the names come from ICU).
std::vector<CountryPickerRow> countryPickerRows(const QString& displayLanguage);
// The rows whose search text (English name, code, dial code, flag), localised name, currency
// code or currency name holds the query (trimmed, lower-cased); sorted by localised name,
// comparing code units.
std::vector<CountryPickerRow> filterCountries(const std::vector<CountryPickerRow>& rows, const QString& query);
// The currencies whose code, name or symbol holds the query (trimmed, lower-cased); by code.
std::vector<CurrencyRecord> filterCurrencies(const QString& query);

// The country sheet's state (the settings page, the WhatsApp pages and the tools store open
// it): its search, the matching rows and which rows are the current country. The rows follow
// the interface language.
class CountryPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The ISO code of the rows to mark; empty marks none. Every row of a code is marked.
    Q_PROPERTY(QString selectedCode READ selectedCode WRITE setSelectedCode NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // Each {code, name, flag, dialCode, currencyCode, subtitle, current}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit CountryPickerState(QObject* parent = nullptr);

    // Every opening starts with an empty search and the whole list.
    Q_INVOKABLE void reset();

    const QString& selectedCode() const { return m_selectedCode; }
    void setSelectedCode(const QString& code);
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList rows() const;

Q_SIGNALS:
    void changed();

private:
    void rebuildNames();

    QString m_selectedCode;
    QString m_query;
    QString m_language;
    std::vector<CountryPickerRow> m_all;
};

// The currency sheet's state: its search, the matching currencies, the current one.
class CurrencyPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Compared trimmed and upper-cased.
    Q_PROPERTY(QString selectedCode READ selectedCode WRITE setSelectedCode NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // Each {code, name, symbol, current}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit CurrencyPickerState(QObject* parent = nullptr);

    Q_INVOKABLE void reset();

    const QString& selectedCode() const { return m_selectedCode; }
    void setSelectedCode(const QString& code);
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList rows() const;

Q_SIGNALS:
    void changed();

private:
    QString m_selectedCode;
    QString m_query;
};
