/*
 * Builds the rows of a country sheet and a currency sheet, each filtered by a typed query. The
 * country state keeps the full list with localised names and rebuilds it when the interface
 * language changes; the currency state keeps no list and filters the available currencies on each
 * read. A setter stores its value and then emits changed(), the one signal behind the three
 * properties, so bindings read rows() again and the filter and sort run anew.
 */
#include "shell/app_ui/region_pickers.h"

#include "core/workshop_controller.h"

#include <algorithm>

namespace {

QString displayLanguage()
{
    const WorkshopController* w = WorkshopController::qmlInstance();
    // Without a controller the names fall back to English.
    return w ? w->settings().regional().appLanguage() : QStringLiteral("en");
}

QString searchTextOf(const CountryRecord& c)
{
    // The spaces let a query run across neighbouring fields: Egypt, EG and +20 give "egypt eg +20"
    // and the flag, which the query "eg +20" matches.
    return QStringList{c.name, c.code, c.callingCode, c.flag}.join(QLatin1Char(' ')).toLower();
}

} // namespace

std::vector<CountryPickerRow> countryPickerRows(const QString& language)
{
    std::vector<CountryPickerRow> rows;
    rows.reserve(countryTable().size());
    // Rows keep the address of each record, not a copy, so they are usable only while the table's
    // storage stays in place.
    for (const CountryRecord& c : countryTable())
        rows.push_back({&c, localizedCountryName(language, c)});
    return rows;
}

std::vector<CountryPickerRow> filterCountries(const std::vector<CountryPickerRow>& rows, const QString& query)
{
    const QString q = query.trimmed().toLower();
    std::vector<CountryPickerRow> kept;
    for (const CountryPickerRow& row : rows) {
        const CountryRecord& c = *row.country;
        // An empty query keeps the whole list. The localised name and the currency are tested
        // apart from the joined text, so a match cannot run from one into the next.
        if (q.isEmpty() || searchTextOf(c).contains(q) || row.localizedName.toLower().contains(q)
            || c.currency.code.toLower().contains(q) || c.currency.name.toLower().contains(q))
            kept.push_back(row);
    }
    // QString's operator< compares UTF-16 code units: no collation, as the list is specified.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const CountryPickerRow& a, const CountryPickerRow& b) { return a.localizedName < b.localizedName; });
    return kept;
}

std::vector<CurrencyRecord> filterCurrencies(const QString& query)
{
    const QString q = query.trimmed().toLower();
    std::vector<CurrencyRecord> kept;
    for (const CurrencyRecord& c : availableCurrencies()) {
        if (q.isEmpty() || c.code.toLower().contains(q) || c.name.toLower().contains(q) || c.symbol.toLower().contains(q))
            kept.push_back(c);
    }
    // Currencies with equal codes keep the order of availableCurrencies().
    std::stable_sort(kept.begin(), kept.end(), [](const CurrencyRecord& a, const CurrencyRecord& b) { return a.code < b.code; });
    return kept;
}

// --- country sheet ------------------------------------------------------------------------------

CountryPickerState::CountryPickerState(QObject* parent) : QObject(parent)
{
    if (WorkshopController* w = WorkshopController::qmlInstance())
        connect(&w->settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, [this] {
            // Names first, then the signal: a reader woken by changed() would otherwise still get
            // the old language's names.
            rebuildNames();
            Q_EMIT changed();
        });
    rebuildNames();
}

void CountryPickerState::rebuildNames()
{
    m_language = displayLanguage();
    m_all = countryPickerRows(m_language);
}

void CountryPickerState::reset()
{
    // The selected code survives a reset, and a search that is already empty emits nothing.
    if (m_query.isEmpty())
        return;
    m_query.clear();
    Q_EMIT changed();
}

void CountryPickerState::setSelectedCode(const QString& code)
{
    if (m_selectedCode == code)
        return;
    m_selectedCode = code;
    Q_EMIT changed();
}

void CountryPickerState::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT changed();
}

QVariantList CountryPickerState::rows() const
{
    QVariantList out;
    for (const CountryPickerRow& row : filterCountries(m_all, m_query)) {
        const CountryRecord& c = *row.country;
        const QString sep = QStringLiteral(" • ");
        // The selected code is compared exactly here, so "eg" does not mark a row with "EG".
        out.append(QVariantMap{{QStringLiteral("code"), c.code},
                               {QStringLiteral("name"), row.localizedName},
                               {QStringLiteral("flag"), c.flag},
                               {QStringLiteral("dialCode"), c.callingCode},
                               {QStringLiteral("currencyCode"), c.currency.code},
                               {QStringLiteral("subtitle"), c.code + sep + c.callingCode + sep + c.currency.code},
                               {QStringLiteral("current"), !m_selectedCode.isEmpty() && c.code == m_selectedCode}});
    }
    return out;
}

// --- currency sheet -----------------------------------------------------------------------------

CurrencyPickerState::CurrencyPickerState(QObject* parent) : QObject(parent) {}

void CurrencyPickerState::reset()
{
    if (m_query.isEmpty())
        return;
    m_query.clear();
    Q_EMIT changed();
}

void CurrencyPickerState::setSelectedCode(const QString& code)
{
    if (m_selectedCode == code)
        return;
    m_selectedCode = code;
    Q_EMIT changed();
}

void CurrencyPickerState::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT changed();
}

QVariantList CurrencyPickerState::rows() const
{
    // Normalised once before the loop: " usd " becomes "USD" and marks that row. The currencies'
    // own codes are compared as they stand, so only upper-case ones can match.
    const QString current = m_selectedCode.trimmed().toUpper();
    QVariantList out;
    for (const CurrencyRecord& c : filterCurrencies(m_query))
        out.append(QVariantMap{{QStringLiteral("code"), c.code},
                               {QStringLiteral("name"), c.name},
                               {QStringLiteral("symbol"), c.symbol},
                               {QStringLiteral("current"), !current.isEmpty() && c.code == current}});
    return out;
}
