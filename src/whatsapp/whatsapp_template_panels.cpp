/*
 * Supplies three QML views with the message templates, the template editor and the follow-up
 * delay. The two panels keep almost nothing of their own: their getters work out each value from
 * the catalogue and the workshop's settings when read, and one changed signal tells QML to read
 * them again. The editor instead holds a working copy, filled by load and stored only by save or
 * restoreDefault. Settings are written through the operations object, which has to be set first;
 * it is held weakly, so the methods check it before use.
 */
#include "whatsapp/whatsapp_template_panels.h"

#include "core/workshop_controller.h"
#include "whatsapp/messages/whatsapp_templates.h"
#include "whatsapp/whatsapp_operations.h"

#include <algorithm>

namespace {

// The delays offered, in days; a stored delay that is none of these joins them.
constexpr int kDelayChoices[] = {1, 2, 3, 5, 7, 10, 14, 21, 30};

// Picks the language at the time of the call, so a title must be fetched again after a language
// change.
QString titleOf(const WorkshopController& w, const WhatsappMessageTemplateDefinition& d)
{
    return w.tr(d.titleAr, d.titleEn);
}

} // namespace

// --- the templates panel -------------------------------------------------------------------------

WhatsappTemplatesPanelState::WhatsappTemplatesPanelState(QObject* parent) : QObject(parent) {}

void WhatsappTemplatesPanelState::setOperations(WhatsappOperations* operations)
{
    if (operations == m_operations)
        return;
    // The connections start at the settings groups, not at the operations object, so they are
    // dropped by handle. Left in place, they would keep announcing changes of the former workshop.
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_operations = operations;
    if (m_operations) {
        WorkshopController* w = &m_operations->workshop();
        // One handler serves both signals, since the getters recompute everything anyway. Passing
        // this as the context ends the connections when the panel is destroyed.
        const auto relay = [this] { Q_EMIT changed(); };
        // The marks follow a save in the editor or a sync at once.
        m_connections << connect(&w->settings().whatsapp(), &WhatsappSettingsGroup::whatsappMessageTemplatesChanged,
                                 this, relay)
                      << connect(&w->settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, relay);
    }
    Q_EMIT operationsChanged();
    // Sent as well as operationsChanged, because the chips and the selected template's properties
    // notify through changed alone.
    Q_EMIT changed();
}

void WhatsappTemplatesPanelState::setGroup(int group)
{
    // Anything but 1 becomes group 0, so 7 and -1 both open the maintenance statuses.
    const int g = group == 1 ? 1 : 0;
    // Returns only when nothing would change: the current group chosen again still clears an
    // explicit selection.
    if (g == m_group && m_selectedId.isEmpty())
        return;
    m_group = g;
    // An empty id makes selectedIndex fall back to the first template of the new group.
    m_selectedId.clear();
    Q_EMIT changed();
}

// The id is not checked here. One that is unknown or belongs to the other group is stored, but
// selectedIndex then shows the first template of the group.
void WhatsappTemplatesPanelState::selectTemplate(const QString& id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    Q_EMIT changed();
}

// Gives positions in the whole catalogue, not within the group, so callers can index the catalogue
// with them directly.
QList<int> WhatsappTemplatesPanelState::shown() const
{
    QList<int> indexes;
    const auto& catalogue = whatsappMessageTemplateCatalogue();
    for (int i = 0; i < int(catalogue.size()); ++i) {
        // Comparing the two booleans serves both groups: group 0 keeps the templates for which the
        // test is true, group 1 those for which it is false.
        if (isDeviceMaintenanceWhatsappTemplate(catalogue[size_t(i)].id) == (m_group == 0))
            indexes << i;
    }
    return indexes;
}

int WhatsappTemplatesPanelState::maintenanceCount() const
{
    const auto& catalogue = whatsappMessageTemplateCatalogue();
    return int(std::count_if(catalogue.begin(), catalogue.end(),
                             [](const auto& d) { return isDeviceMaintenanceWhatsappTemplate(d.id); }));
}

int WhatsappTemplatesPanelState::otherCount() const
{
    // Taken as the remainder, so the two counts add up to the catalogue's size.
    return int(whatsappMessageTemplateCatalogue().size()) - maintenanceCount();
}

// Returns -1 only for a group with no templates; otherwise there is always a selection, the first
// one if the stored id is not in the group.
int WhatsappTemplatesPanelState::selectedIndex() const
{
    const QList<int> indexes = shown();
    if (indexes.isEmpty())
        return -1;
    const auto& catalogue = whatsappMessageTemplateCatalogue();
    for (int i : indexes) {
        if (catalogue[size_t(i)].id == m_selectedId)
            return i;
    }
    return indexes.front();
}

bool WhatsappTemplatesPanelState::isCustom(const QString& id) const
{
    // A missing entry and one of nothing but spaces or line breaks both count as not rewritten.
    return m_operations && !m_operations->workshop().settings().whatsapp().whatsappMessageTemplates().value(id).toString().trimmed().isEmpty();
}

QVariantList WhatsappTemplatesPanelState::chips() const
{
    QVariantList list;
    if (!m_operations)
        return list;
    const auto& catalogue = whatsappMessageTemplateCatalogue();
    // Worked out once, before the loop. Both sides of the later comparison are catalogue
    // positions, so exactly one chip is marked.
    const int selected = selectedIndex();
    for (int i : shown()) {
        const WhatsappMessageTemplateDefinition& d = catalogue[size_t(i)];
        list << QVariantMap{{QStringLiteral("id"), d.id},
                            {QStringLiteral("title"), titleOf(m_operations->workshop(), d)},
                            {QStringLiteral("selected"), i == selected},
                            {QStringLiteral("custom"), isCustom(d.id)}};
    }
    return list;
}

// Needs no operations object, unlike the title and description, which depend on the workshop's
// language.
QString WhatsappTemplatesPanelState::selectedId() const
{
    const int i = selectedIndex();
    return i < 0 ? QString() : whatsappMessageTemplateCatalogue()[size_t(i)].id;
}

QString WhatsappTemplatesPanelState::selectedTitle() const
{
    const int i = selectedIndex();
    return i < 0 || !m_operations ? QString() : titleOf(m_operations->workshop(), whatsappMessageTemplateCatalogue()[size_t(i)]);
}

QString WhatsappTemplatesPanelState::selectedDescription() const
{
    const int i = selectedIndex();
    if (i < 0 || !m_operations)
        return {};
    const WhatsappMessageTemplateDefinition& d = whatsappMessageTemplateCatalogue()[size_t(i)];
    return m_operations->workshop().tr(d.descriptionAr, d.descriptionEn);
}

bool WhatsappTemplatesPanelState::selectedCustom() const
{
    return isCustom(selectedId());
}

// --- the editor ----------------------------------------------------------------------------------

WhatsappTemplateEditorState::WhatsappTemplateEditorState(QObject* parent) : QObject(parent) {}

// Connects to no settings, so a text already loaded stays as it is until the next load, even if
// the language or the stored template changes.
void WhatsappTemplateEditorState::setOperations(WhatsappOperations* operations)
{
    if (operations == m_operations)
        return;
    m_operations = operations;
    Q_EMIT operationsChanged();
}

bool WhatsappTemplateEditorState::load(const QString& id)
{
    if (!m_operations)
        return false;
    const auto& catalogue = whatsappMessageTemplateCatalogue();
    const auto it = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& d) { return d.id == id; });
    // Both refusals come before any member is touched, so a failed load leaves the former template
    // in place.
    if (it == catalogue.end())
        return false;
    const WorkshopController& w = m_operations->workshop();
    m_id = it->id;
    m_title = titleOf(w, *it);
    // Without this the variables of the template loaded before would stay in the list.
    m_variables.clear();
    for (const QString& name : it->variables) {
        m_variables << QVariantMap{{QStringLiteral("name"), QLatin1Char('{') + name + QLatin1Char('}')},
                                   {QStringLiteral("description"), m_operations->whatsappTemplateVariableDescription(name)}};
    }
    // The two flags differ on purpose in their test: the first needs Arabic or Kurdish, the second
    // holds for every language but "en". A further language would thus run left to right with its
    // descriptions aligned right.
    m_rightToLeft = w.isArabicLanguage() || w.isKurdishLanguage();
    m_alignRight = w.settings().regional().appLanguage() != u"en";
    // Sent before the text is set, so the id, variables and direction are already announced when
    // textChanged arrives.
    Q_EMIT loaded();
    setText(whatsappMessageTemplate(w, m_id));
    return true;
}

void WhatsappTemplateEditorState::setText(const QString& text)
{
    // A field that writes back the text it was just given ends here and causes no second signal.
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

QString WhatsappTemplateEditorState::placeholderProblem() const
{
    if (!m_operations || m_id.isEmpty())
        return {};
    return whatsappTemplatePlaceholderProblem(m_operations->workshop(), m_id, m_text);
}

bool WhatsappTemplateEditorState::save()
{
    // A refusal leaves the text as typed, so it can be corrected and saved again.
    return m_operations && !m_id.isEmpty() && m_operations->saveWhatsappMessageTemplate(m_id, m_text);
}

bool WhatsappTemplateEditorState::restoreDefault()
{
    // The stored template is reset first; if that fails, the field keeps what was typed.
    if (!m_operations || m_id.isEmpty() || !m_operations->restoreDefaultWhatsappMessageTemplate(m_id))
        return false;
    setText(defaultWhatsappMessageTemplate(m_operations->workshop(), m_id));
    return true;
}

void WhatsappTemplateEditorState::clear()
{
    // Releases only the text; the id, title and variables stay until the next load.
    setText(QString());
}

// --- the follow-up panel -------------------------------------------------------------------------

WhatsappFollowUpPanelState::WhatsappFollowUpPanelState(QObject* parent) : QObject(parent) {}

void WhatsappFollowUpPanelState::setOperations(WhatsappOperations* operations)
{
    if (operations == m_operations)
        return;
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_operations = operations;
    if (m_operations) {
        WorkshopController* w = &m_operations->workshop();
        const auto relay = [this] { Q_EMIT changed(); };
        // The switch and the delay are listened to separately, and the language too, because the
        // option labels are translated.
        m_connections << connect(&w->settings().whatsapp(),
                                 &WhatsappSettingsGroup::whatsappDeviceFollowUpEnabledChanged, this, relay)
                      << connect(&w->settings().whatsapp(),
                                 &WhatsappSettingsGroup::whatsappDeviceFollowUpDelayDaysChanged, this, relay)
                      << connect(&w->settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this, relay);
    }
    Q_EMIT operationsChanged();
    Q_EMIT changed();
}

bool WhatsappFollowUpPanelState::enabled() const
{
    return m_operations && m_operations->workshop().settings().whatsapp().whatsappDeviceFollowUpEnabled();
}

QList<int> WhatsappFollowUpPanelState::days() const
{
    QList<int> list(std::begin(kDelayChoices), std::end(kDelayChoices));
    if (m_operations) {
        const int current = m_operations->workshop().settings().whatsapp().whatsappDeviceFollowUpDelayDays();
        // A stored delay of 4 joins the list as 1, 2, 3, 4, 5 and so on, at index 3. Without it
        // currentIndex would find nothing, and without the sort it would stand after 30.
        if (!list.contains(current)) {
            list << current;
            std::sort(list.begin(), list.end());
        }
    }
    return list;
}

QVariantList WhatsappFollowUpPanelState::delayOptions() const
{
    QVariantList options;
    if (!m_operations)
        return options;
    const WorkshopController& w = m_operations->workshop();
    // The rows follow days() one for one, which is what lets an index stand for a delay in
    // currentIndex and chooseDelay.
    for (int d : days()) {
        options << QVariantMap{{QStringLiteral("days"), d},
                               {QStringLiteral("label"), w.tr(QStringLiteral("بعد %1 يوم"), QStringLiteral("After %1 day(s)")).arg(d)}};
    }
    return options;
}

int WhatsappFollowUpPanelState::currentIndex() const
{
    if (!m_operations)
        return -1;
    return int(days().indexOf(m_operations->workshop().settings().whatsapp().whatsappDeviceFollowUpDelayDays()));
}

void WhatsappFollowUpPanelState::setFollowUpEnabled(bool enabled)
{
    // The parameter hides the getter of the same name, hence this->. An unchanged value is not
    // written again.
    if (m_operations && enabled != this->enabled())
        m_operations->followUps().updateEnabled(enabled);
}

void WhatsappFollowUpPanelState::chooseDelay(int index)
{
    // Takes a row of the list, not a number of days: with 7 stored, index 5 means 10 days, but
    // with 4 stored the extra row makes it 7. Once another delay is stored, the 4 is no longer
    // offered.
    const QList<int> list = days();
    if (!m_operations || index < 0 || index >= list.size())
        return;
    if (list[index] != m_operations->workshop().settings().whatsapp().whatsappDeviceFollowUpDelayDays())
        m_operations->followUps().updateDelayDays(list[index]);
}
