/*
 * Keeps the typed identity texts apart from the stored ones and moves them across in two stages. A
 * setter stores its text, passes all four to the operations as a draft and restarts a single-shot
 * timer; the timer, the save button, a change of operations or closing then writes them to the
 * workshop. The syncing and closed flags make change notes harmless while fields are refilled or
 * the page is going. The grid is separate: it depends on the given width alone.
 */
#include "settings/settings_page_state.h"

#include "core/settings_values.h"
#include "core/workshop_controller.h"
#include "platform/timer.h"
#include "settings/settings_operations.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kTwoColumnFrom = 980;
constexpr qreal kSideMargins = 36;  // 18 on each side
constexpr qreal kGap = 12;

} // namespace

// A width of 980 gives items of (980 − 48) / 2 = 466. At 1366 the half, 659, is cut to 620, and at
// 1920 the row holds (1920 − 24) / 632 = 3 items. The count goes on growing with the width: 2552
// fits four.
SettingsPageLayout settingsPageLayout(qreal w)
{
    SettingsPageLayout layout;
    if (w < kTwoColumnFrom) {
        // A width under 36, such as the 0 before the page is laid out, gives 0 and not a negative
        // item width.
        layout.itemWidth = std::max<qreal>(0, w - kSideMargins);
        return layout;
    }
    layout.twoColumn = true;
    layout.itemWidth = std::clamp<qreal>((w - kSideMargins - kGap) / 2, 320, 620);
    // As many items as fit the row between the margins, gaps between them.
    layout.itemsPerRow = std::max(2, int(std::floor((w - kSideMargins + kGap) / (layout.itemWidth + kGap))));
    return layout;
}

SettingsPageState::SettingsPageState(QObject* parent) : QObject(parent) {}

void SettingsPageState::setOperations(SettingsOperations* operations)
{
    if (operations == m_operations)
        return;
    // An edit waiting for the earlier workshop is stored there first.
    if (m_saveTimer)
        m_saveTimer->stop();
    // This must run while m_workshop still points at the earlier workshop; after the swap below,
    // the old texts would be written to the new one.
    if (m_dirty && !m_syncing && !m_closed)
        saveWorkshopIdentity(false);
    m_saveTimer.reset();
    m_operations = operations;
    m_workshop = operations ? &operations->workshop() : nullptr;
    if (m_workshop) {
        m_name = m_workshop->settings().identity().workshopName();
        m_phone = m_workshop->settings().identity().workshopPhone();
        m_address = m_workshop->settings().identity().workshopAddress();
        m_storeSlug = m_workshop->settings().onlineStore().workshopStoreSlug();
        m_saveTimer = m_workshop->timers().create(TimerFactory::Kind::SingleShot, [this] { saveWorkshopIdentity(false); });
    }
    Q_EMIT operationsChanged();
    Q_EMIT fieldsRefilled();
}

SettingsPageState::~SettingsPageState()
{
    close();
}

void SettingsPageState::setName(const QString& text)
{
    m_name = text;
    onWorkshopFieldsChanged();
}

void SettingsPageState::setPhone(const QString& text)
{
    m_phone = text;
    onWorkshopFieldsChanged();
}

void SettingsPageState::setAddress(const QString& text)
{
    m_address = text;
    onWorkshopFieldsChanged();
}

void SettingsPageState::setStoreSlug(const QString& text)
{
    m_storeSlug = text;
    onWorkshopFieldsChanged();
}

void SettingsPageState::noteCursorMoved()
{
    onWorkshopFieldsChanged();
}

void SettingsPageState::onWorkshopFieldsChanged()
{
    // With a workshop set and the page not closed, the timer exists, since setOperations creates
    // both together; that is why it is started below without a null check.
    if (m_syncing || m_closed || !m_workshop)
        return;
    // The draft call takes the address first, while saveWorkshopIdentity on the workshop takes the
    // name first. All are strings, so the compiler won't notice a mix-up.
    if (m_operations)
        m_operations->applyWorkshopIdentityDraft(m_address, m_name, m_phone, m_storeSlug);
    setDirty(true);
    m_saveTimer->start(kWorkshopSaveDelayMs);
}

void SettingsPageState::syncWorkshopFields()
{
    if (!m_workshop)
        return;
    m_syncing = true;
    if (m_name != m_workshop->settings().identity().workshopName())
        m_name = m_workshop->settings().identity().workshopName();
    if (m_phone != m_workshop->settings().identity().workshopPhone())
        m_phone = m_workshop->settings().identity().workshopPhone();
    if (m_address != m_workshop->settings().identity().workshopAddress())
        m_address = m_workshop->settings().identity().workshopAddress();
    if (SettingsValues::normalizeWorkshopStoreSlug(m_storeSlug) != m_workshop->settings().onlineStore().workshopStoreSlug())
        m_storeSlug = m_workshop->settings().onlineStore().workshopStoreSlug();
    // The fields take the texts while the guard is up, so their own change notes are ignored.
    Q_EMIT fieldsRefilled();
    m_syncing = false;
}

void SettingsPageState::saveWorkshopInfo()
{
    if (m_saveTimer)
        m_saveTimer->stop();
    saveWorkshopIdentity(true);
}

void SettingsPageState::saveWorkshopIdentity(bool showFeedback)
{
    if (!m_workshop)
        return;
    // The texts as they are now; an edit made meanwhile starts its own timer.
    const QString name = m_name, phone = m_phone, address = m_address, slug = m_storeSlug;
    // The timer and the destructor, through close(), also get here, so a std::exception ends as a
    // logged warning instead of leaving either of them.
    try {
        m_workshop->saveWorkshopIdentity(name, phone, address, slug, showFeedback);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Workshop info save error:" << e.what();
    }
    setDirty(false);
}

void SettingsPageState::close()
{
    if (m_closed)
        return;
    // Set before the save, so field changes that arrive during it can't schedule another one.
    m_closed = true;
    if (m_saveTimer)
        m_saveTimer->stop();
    if (m_dirty && !m_syncing)
        saveWorkshopIdentity(false);
    m_saveTimer.reset();
}

void SettingsPageState::setDirty(bool dirty)
{
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    Q_EMIT dirtyChanged();
}

void SettingsPageState::setAvailableWidth(qreal width)
{
    // qFuzzyCompare compares relative to the size of its operands and is of no use near 0, hence
    // the + 1 on both sides. A first width of 0 counts as unchanged, which fits: the default
    // layout equals the one computed for 0.
    if (qFuzzyCompare(m_width + 1, width + 1))
        return;
    m_width = width;
    m_layout = settingsPageLayout(width);
    Q_EMIT layoutChanged();
}
