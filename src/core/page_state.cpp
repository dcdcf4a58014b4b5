/*
 * Ties a page to one workshop's signals. watchTables builds on watchLanguage, which builds on
 * speakFor, so each call first drops the earlier connections and a page never follows two
 * workshops at once. Reloads lead to rebuildAfter and language changes to retranslate, both of
 * which a derived state can override.
 */
#include "core/page_state.h"

#include "core/translation.h"
#include "core/workshop_controller.h"

#include <algorithm>

PageState::PageState(QObject* parent) : QObject(parent) {}

PageState::~PageState() = default;

void PageState::stopWatching()
{
    disconnect(m_reloaded);
    disconnect(m_language);
    m_reloaded = {};
    m_language = {};
}

void PageState::speakFor(WorkshopController* workshop)
{
    stopWatching();
    m_workshop = workshop;
    m_tables.clear();
}

void PageState::watchLanguage(WorkshopController* workshop)
{
    speakFor(workshop);
    if (workshop)
        m_language = connect(&workshop->settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, [this] { retranslate(); });
}

void PageState::watchTables(WorkshopController* workshop, const QStringList& tables)
{
    watchLanguage(workshop);
    if (!workshop)
        return;
    // Must come after watchLanguage, because speakFor clears the list on the way.
    m_tables = tables;
    m_reloaded = connect(workshop, &WorkshopController::tablesReloaded, this, [this](const QStringList& reloaded) {
        if (m_tables.isEmpty()
            || std::any_of(m_tables.cbegin(), m_tables.cend(), [&reloaded](const QString& t) { return reloaded.contains(t); }))
            rebuildAfter(reloaded);
    });
}

QString PageState::tr(const QString& ar, const QString& en, const QString& ckb) const
{
    // m_workshop is a QPointer, so the text also falls back to English once the workshop is
    // destroyed.
    return m_workshop ? m_workshop->tr(ar, en, ckb) : en;
}

QString PageState::tr(const char16_t* ar, const char16_t* en, const char16_t* ckb) const
{
    return m_workshop ? translate(m_workshop->settings().regional().appLanguage(), ar, en, ckb) : QString::fromUtf16(en);
}
