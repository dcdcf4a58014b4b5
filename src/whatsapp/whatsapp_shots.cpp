// The WhatsApp pane and center page in each state of the link (not linked, a code shown, an
// error, linked, paused for each reason), the automation and templates sections, the template
// editor and the linking steps. The figures come from made-up replies of the service; the
// install id is blank, so the views' own checks ask nothing of the network.
#include "app/shots_support.h"

#include "core/workshop_controller.h"
#include "whatsapp/whatsapp_operations.h"

#include <nlohmann/json.hpp>

#include <QtCore/QDateTime>
#include <QtCore/QVariant>

namespace {

using nlohmann::ordered_json;

const char* const kCenterPage = "qrc:/Korvanta/Whatsapp/WhatsappCenterPage.qml";
constexpr qint64 kMinute = 60'000;

// Every default describes the unlinked state, so a scene sets only the fields in which it differs.
// The text fields are bare pointers that a copy shares, so they must point to string literals or
// other text that outlives each copy.
struct Link
{
    const char* connection = "";
    const char* code = "";
    const char* error = "";
    const char* phone = "";
    // The sending figures; paused for `pausedMinutes` (0: not paused) for `reason`.
    int sent = 0;
    // Also switches the delays in the reply: 0 sends 0 and 0 seconds, any positive limit sends 25
    // and 45.
    int limit = 0;
    int queued = 0;
    int sending = 0;
    int failed = 0;
    int risk = 0;
    int pausedMinutes = 0;
    const char* reason = "";
};

// Returns a function that holds its own copy of the link, so the caller's value may be gone by the
// time it runs. The clock is read inside that function, which counts the pause from the moment the
// scene is prepared and not from the moment the table is built.
std::function<void(WorkshopController&)> linkState(Link link, bool notificationsOn = false)
{
    return [=](WorkshopController& w) {
        answered(w);
        w.status().setInstallId(QString());
        w.saveSetting(Setting::workshopPhone, QStringLiteral("0770 123 4567"));
        w.saveSetting(Setting::whatsappCountryCode, QStringLiteral("IQ"));
        // Written for false as well as true, so a scene does not depend on what the setting held
        // before it.
        w.saveSetting(Setting::whatsappNotificationsEnabled, notificationsOn);
        WhatsappOperations* whatsapp = WhatsappOperations::qmlInstance();
        // Without an instance the settings above stay saved, but no session is applied.
        if (!whatsapp)
            return;
        // Called for an empty phone too, so an unlinked scene passes on its lack of a number
        // explicitly.
        whatsapp->link().saveLinkedPhone(QString::fromLatin1(link.phone));
        // One reading serves both times below, which keeps them consistent: with a pause of 25
        // minutes and messages queued, the pause ends at now + 1,500,000 ms and the next message
        // is due at now + 240,000 ms.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The reply has two parts: the session carries the link itself, the managed session the
        // sending figures. The two times are 0, not the present moment, when nothing is queued or
        // no pause is set.
        whatsapp->applyWhatsappSession(ordered_json{
            {"ok", true},
            {"session",
             {{"connection", link.connection}, {"pairingCode", link.code}, {"pairingPhone", link.phone}, {"lastError", link.error}}},
            {"managedSession",
             {{"messagesSentToday", link.sent},
              {"dailyMessageLimit", link.limit},
              {"queuedMessagesCount", link.queued},
              {"sendingMessagesCount", link.sending},
              {"nextQueuedMessageAtMs", link.queued > 0 ? now + 4 * kMinute : 0},
              {"failedMessagesCount", link.failed},
              {"riskScore", link.risk},
              {"pausedUntilMs", link.pausedMinutes > 0 ? now + link.pausedMinutes * kMinute : 0},
              {"pauseReason", link.reason},
              {"minimumDelaySeconds", link.limit > 0 ? 25 : 0},
              {"maximumDelaySeconds", link.limit > 0 ? 45 : 0}}}});
    };
}

Link notLinked() { return Link{}; }
// The figures stay 0 here, so the limit and both delays are 0 while the code is shown.
Link codeShown()
{
    Link l;
    l.connection = "connecting";
    l.code = "KQ7M-3XPA";  // made up
    return l;
}
// Only the error is set; the connection stays empty, as in the unlinked scene.
Link failed()
{
    Link l;
    l.error = "whatsapp_service_unavailable";
    return l;
}
// The base of the paused scenes too, so a change here shows in them as well. It stands for 38 of
// 250 messages used, about 15 percent, with three queued and the next one due in four minutes.
Link linked()
{
    Link l;
    l.connection = "open";
    l.phone = "9647701234567";
    l.sent = 38;
    l.limit = 250;
    l.queued = 3;
    l.sending = 1;
    l.risk = 12;
    return l;
}
// Starts from the linked scene, so the connection stays open and the three queued messages remain;
// only the sending in progress drops to 0.
Link paused(const char* reason, int minutes)
{
    Link l = linked();
    l.sending = 0;
    l.pausedMinutes = minutes;
    l.reason = reason;
    // QByteArray compares the characters; comparing the bare pointers would compare addresses
    // instead.
    if (QByteArray(reason) == "repeated_failures")
        l.failed = 4;
    // Raises the score from the linked scene's 12, so that the figure agrees with the reason given
    // for the pause.
    if (QByteArray(reason) == "risk_protection")
        l.risk = 74;
    return l;
}

// Returns a step for the table and takes an optional one to run after it. A missing state object
// skips only the property; the wait and the next step still run.
std::function<void(QObject&)> section(int index, std::function<void(QObject&)> then = nullptr)
{
    return [index, then](QObject& root) {
        if (QObject* state = findNamed(&root, u"whatsappCenterState"))
            state->setProperty("section", index);
        // Lets the chosen section come up before the next step looks for objects in it by name.
        pump(400);
        if (then)
            then(root);
    };
}

// Opens the pane first, because the following step searches for objects inside it. Steps nest:
// inPane(section(2)) opens the pane, pumps 300, sets section 2 and pumps 400 before the shot.
std::function<void(QObject&)> inPane(std::function<void(QObject&)> then = nullptr)
{
    return [then](QObject& root) {
        openPane("whatsapp")(root);
        pump(300);
        if (then)
            then(root);
    };
}

void openEditor(QObject& root)
{
    // invokeMethod matches arguments by type, and a QML function with untyped parameters takes
    // QVariant, hence the wrapped string.
    if (QObject* dialog = findNamed(&root, u"templateEditorDialog"))
        QMetaObject::invokeMethod(dialog, "openFor", Q_ARG(QVariant, QStringLiteral("device_status_ready")));
}

// The editor with a placeholder no sender fills typed into its text.
void typeAnUnknownPlaceholder(QObject& root)
{
    openEditor(root);
    // The editor's own text has to be in the field before it is read below, since the placeholder
    // is appended to it.
    pump(300);
    if (QObject* field = findNamed(&root, u"templateTextField"))
        field->setProperty("text", field->property("text").toString() + QStringLiteral("\n{pickupCode}"));
}

// A number of no phone of the country, asked for: the field keeps it and the line says why.
void askForANumberOfNoPhone(QObject& root)
{
    QObject* state = findNamed(&root, u"whatsappCenterState");
    if (!state)
        return;
    // Twenty-three digits, set before the request because the call below passes no argument.
    state->setProperty("phoneText", QStringLiteral("07701234567012345678901"));
    QMetaObject::invokeMethod(state, "requestPairingCode");
    pump(200);
}

void openSteps(QObject& root)
{
    if (QObject* dialog = findNamed(&root, u"linkingStepsDialog"))
        QMetaObject::invokeMethod(dialog, "open");
}

} // namespace

// Scenes on kRoot reach the views through inPane; those on kCenterPage load the page directly and
// use section without it. The pauses of 1, 8 and 25 minutes stay below an hour, while 61 and 120
// go beyond it, where the remaining time is written in hours and minutes.
std::vector<ShotPage> whatsappShots()
{
    return {
        // The shell's pane, as the sidebar opens it.
        {"WhatsappPaneNotLinked", kRoot, linkState(notLinked()), {1366}, 400, false, nullptr, 1000, inPane()},
        {"WhatsappPaneCode", kRoot, linkState(codeShown()), {1366}, 400, false, nullptr, 1000, inPane()},
        {"WhatsappPaneError", kRoot, linkState(failed()), {1366}, 400, false, nullptr, 1000, inPane()},
        {"WhatsappPaneNumberRefused", kRoot, linkState(notLinked()), {1366}, 400, false, nullptr, 1000,
         inPane(askForANumberOfNoPhone)},
        {"WhatsappPaneConnected", kRoot, linkState(linked()), {1366}, 400, false, nullptr, 1300, inPane()},
        {"WhatsappPanePausedNewLink", kRoot, linkState(paused("new_link_protection", 25)), {1366}, 400, false, nullptr, 1300, inPane()},
        {"WhatsappPanePausedReconnect", kRoot, linkState(paused("reconnect_protection", 8)), {1366}, 400, false, nullptr, 1300, inPane()},
        {"WhatsappPanePausedFailures", kRoot, linkState(paused("repeated_failures", 61)), {1366}, 400, false, nullptr, 1300, inPane()},
        {"WhatsappPanePausedRisk", kRoot, linkState(paused("risk_protection", 120)), {1366}, 400, false, nullptr, 1300, inPane()},
        {"WhatsappPanePausedOther", kRoot, linkState(paused("temporary_pause", 1)), {1366}, 400, false, nullptr, 1300, inPane()},
        {"WhatsappPaneTemplates", kRoot, linkState(linked(), true), {1366}, 400, false, nullptr, 1000, inPane(section(2))},
        // The center as a page of its own.
        {"WhatsappCenterNotLinked", kCenterPage, linkState(notLinked()), {1024}, 400, false, nullptr, 1100},
        {"WhatsappCenterCode", kCenterPage, linkState(codeShown()), {1024}, 400, false, nullptr, 1100},
        {"WhatsappCenterError", kCenterPage, linkState(failed()), {1024}, 400, false, nullptr, 1100},
        {"WhatsappCenterConnected", kCenterPage, linkState(linked(), true), {1024}, 400, false, nullptr, 1400},
        {"WhatsappCenterAutomation", kCenterPage, linkState(linked()), {1024}, 400, false, nullptr, 1000, section(1)},
        {"WhatsappCenterTemplates", kCenterPage, linkState(linked(), true), {1024}, 400, false, nullptr, 1000, section(2)},
        {"WhatsappTemplateEditor", kCenterPage, linkState(linked(), true), {1024}, 500, false, nullptr, 900, section(2, openEditor)},
        {"WhatsappTemplateEditorUnknown", kCenterPage, linkState(linked(), true), {1024}, 500, false, nullptr, 900,
         section(2, typeAnUnknownPlaceholder)},
        {"WhatsappLinkingSteps", kCenterPage, linkState(notLinked()), {1024}, 500, false, nullptr, 800, openSteps},
    };
}
