/*
 * Keeps the profiles and the search text, and works the listed rows out afresh at each read.
 * Filtering copies the matches, so the held profiles keep their order and clearing the search
 * brings them all back. Opening and searching both emit the one signal that query and rows share,
 * so bindings to either read again.
 */
#include "tickets/technician_picker_state.h"

#include <algorithm>

std::vector<TechnicianProfile> filterTechnicianProfiles(const std::vector<TechnicianProfile>& profiles,
                                                        const QString& query)
{
    const QString needle = query.trimmed().toLower();
    std::vector<TechnicianProfile> out;
    // The joining space stops a match running from name straight into phone: for "Ali" and "0770",
    // "ali 07" matches but "ali07" does not.
    for (const TechnicianProfile& profile : profiles)
        if (needle.isEmpty() || (profile.name + QLatin1Char(' ') + profile.phone).toLower().contains(needle))
            out.push_back(profile);
    std::stable_sort(out.begin(), out.end(), [](const TechnicianProfile& a, const TechnicianProfile& b) {
        if (a.usageCount != b.usageCount)
            return a.usageCount > b.usageCount;
        return a.name.toLower() < b.name.toLower();
    });
    return out;
}

TechnicianPickerState::TechnicianPickerState(QObject* parent) : QObject(parent) {}

void TechnicianPickerState::openWith(const QVariantList& profiles)
{
    open(technicianProfilesFromVariant(profiles));
}

void TechnicianPickerState::open(std::vector<TechnicianProfile> profiles)
{
    m_profiles = std::move(profiles);
    m_query.clear();
    // Emitted even when the search was already empty, since the profiles were replaced.
    Q_EMIT changed();
}

void TechnicianPickerState::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT changed();
}

QVariantList TechnicianPickerState::rows() const
{
    QVariantList out;
    for (const TechnicianProfile& profile : filterTechnicianProfiles(m_profiles, m_query)) {
        QVariantMap row = technicianProfileToVariant(profile);
        row.insert(QStringLiteral("phone"), profile.phone.trimmed());
        out.append(row);
    }
    return out;
}
