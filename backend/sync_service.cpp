/*
 * Keeps the latest snapshot of a workshop as a file, with its summary and revision number in the
 * store, and tells clients about new revisions. A push is scanned by Scan while the request is
 * read, checked in push(), then written by store(), which announces it to held `wait` requests and
 * authenticated sockets; pull and bootstrap hand the file out. m_summaries caches what the store
 * says, so code that changes a stored summary must change the cached one too. install() must come
 * before installSyncAccounts, which adds the session check to the handlers registered here.
 */
#include "sync_service.h"

#include "json_scan.h"
#include "request_form.h"
#include "standin_store.h"
#include "sync_accounts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWebSockets/QWebSocket>

#include <algorithm>
#include <array>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

using nlohmann::ordered_json;

namespace {

// Rows of these lists are what the empty and data loss checks in push() count; a list not named
// here adds nothing. The size must match the number of names: a larger one would leave null
// pointers for isCoreList to compare.
const std::array<const char*, 24> kCoreLists = {
    "devices", "devicePayments", "customers", "productLocations", "inventoryItems", "inventoryPurchases",
    "inventorySales", "inventorySaleReturns", "inventoryDamages", "inventoryAssemblies", "retailProducts",
    "retailSales", "retailSaleItems", "retailSaleReturns", "retailSaleReturnItems", "retailSupplierPurchases",
    "expenseCategories", "expenses", "externalDebts", "externalDebtPayments", "installmentPlans",
    "installmentPayments", "raffleCampaigns", "discountCoupons"};

// The revision has its own key, apart from the summary, so forgetSnapshot can blank the summary
// and leave the number standing.
std::string revisionKey(qint64 workshopId)
{
    return "sync.revision." + std::to_string(workshopId);
}

// The summary of a workshop's snapshot, and the key under which older stand-ins kept the whole
// snapshot text (read once and moved to a file).
std::string summaryKey(qint64 workshopId)
{
    return "sync.snapshotFile." + std::to_string(workshopId);
}
std::string legacySnapshotKey(qint64 workshopId)
{
    return "sync.snapshot." + std::to_string(workshopId);
}

bool isCoreList(const std::string& name)
{
    return std::any_of(kCoreLists.begin(), kCoreLists.end(), [&name](const char* list) { return name == list; });
}

qint64 integerOf(const ordered_json& body, const char* key)
{
    const auto found = body.find(key);
    if (found == body.end())
        return 0;
    if (found->is_number_integer())
        return found->get<qint64>();
    if (found->is_number())
        return static_cast<qint64>(found->get<double>());
    return 0;
}

// Whether a setting's value counts as data: anything but the blank and "0" ones, read as a
// value's text (a string as it is, anything else as it prints).
bool isMeaningfulText(const std::string& text)
{
    return !text.empty() && text != "0" && text != "null" && text != "[]" && text != "{}";
}

bool isMeaningfulSetting(JsonScan::Kind kind, std::string_view raw)
{
    switch (kind) {
    case JsonScan::Kind::String:
        return isMeaningfulText(JsonScan::decodedString(raw));
    case JsonScan::Kind::Number:
        // The number is printed again by the JSON library, so 0 is blank, while 0.0 prints as 0.0
        // and counts as data.
        return isMeaningfulText(ordered_json::parse(raw.begin(), raw.end()).dump());
    case JsonScan::Kind::Null:
        return false;
    // What remains for a scalar is a boolean, and false counts as data just like true.
    default:
        return true;
    }
}

// summaryOf reads these same names back. A field added here must be added there too, or it falls
// back to its default after a restart.
ordered_json summaryJson(const StandinSync::Summary& summary)
{
    ordered_json rows = ordered_json::object();
    for (const auto& [list, count] : summary.rows)
        rows[list] = count;
    return ordered_json{{"revision", summary.revision},
                        {"createdAtMs", summary.createdAtMs},
                        {"localDataVersionMs", summary.localDataVersionMs},
                        {"file", summary.file},
                        {"bytes", summary.bytes},
                        {"meaningful", summary.meaningful},
                        {"coreRows", summary.coreRows},
                        {"rows", std::move(rows)}};
}

std::optional<StandinSync::Summary> summaryOf(const std::string& text)
{
    const ordered_json stored = ordered_json::parse(text, nullptr, false);
    // The blank text forgetSnapshot leaves behind does not parse to an object, so it reads as no
    // snapshot.
    if (!stored.is_object() || !stored.contains("file"))
        return std::nullopt;
    StandinSync::Summary summary;
    summary.revision = stored.value("revision", qint64(0));
    summary.createdAtMs = stored.value("createdAtMs", qint64(0));
    summary.localDataVersionMs = stored.value("localDataVersionMs", qint64(0));
    summary.file = stored.value("file", std::string());
    summary.bytes = stored.value("bytes", qint64(0));
    summary.meaningful = stored.value("meaningful", false);
    summary.coreRows = stored.value("coreRows", 0LL);
    if (const auto rows = stored.find("rows"); rows != stored.end() && rows->is_object()) {
        for (const auto& [list, count] : rows->items())
            summary.rows[list] = count.get<long long>();
    }
    return summary;
}

} // namespace

// What a snapshot's `data` holds, seen while its text is scanned: the rows of each core list and
// whether any setting has a value. `base` is the depth of `data` itself in the scanned text.
// A member named twice counts as the parser keeps it: the last one.
class StandinSync::Scan final : public JsonScan::Observer
{
public:
    // With base 0 the text is `data` alone; with base 1 it is a request body whose member is
    // `data`. For base 1 the lists and `settings` sit at depth 2, rows and single settings at 3,
    // and the contents of a setting at 4.
    explicit Scan(int base) : m_base(base) {}

    bool isObject() const { return m_isObject; }
    const std::map<std::string, long long>& rows() const { return m_rows; }
    long long coreRows() const
    {
        long long rows = 0;
        for (const auto& [list, count] : m_rows)
            rows += count;
        return rows;
    }
    bool meaningful() const
    {
        // One row in a core list is enough, and so is one setting with a value when there are no
        // rows.
        return coreRows() > 0
               || std::any_of(m_settings.begin(), m_settings.end(), [](const auto& setting) { return setting.second; });
    }

    void key(int depth, std::string_view raw) override
    {
        if (!m_isObject)
            return;
        // A key has the depth of the value it names, so the name is remembered here and used when
        // that value opens or arrives as a scalar.
        if (depth == m_base + 1)
            m_member = JsonScan::decodedKey(raw);
        else if (depth == m_base + 2 && m_inSettings)
            m_setting = JsonScan::decodedKey(raw);
        else if (depth == m_base + 3)
            m_settingHasValue = true;
    }
    void open(int depth, JsonScan::Kind kind, std::size_t) override
    {
        // A second `data` starts from nothing, so rows counted in the first one do not leak into
        // the result.
        if (depth == m_base) {
            *this = Scan(m_base);
            m_isObject = kind == JsonScan::Kind::Object;
            return;
        }
        if (!m_isObject)
            return;
        if (depth == m_base + 1) {
            member(kind);
        } else if (depth == m_base + 2) {
            // An object or array standing as a row counts as one, whatever it holds.
            if (m_counting)
                ++*m_counting;
            m_settingHasValue = false;
        } else if (depth == m_base + 3) {
            // A container inside a setting makes that setting non-empty, so `[[]]` counts while
            // `[]` does not.
            m_settingHasValue = true;
        }
    }
    void close(int depth, JsonScan::Kind, std::size_t) override
    {
        if (!m_isObject)
            return;
        // The end of a list or of `settings` stops the counting, so later members are not added to
        // it.
        if (depth == m_base + 1) {
            m_counting = nullptr;
            m_inSettings = false;
        } else if (depth == m_base + 2 && m_inSettings) {
            // A list or object setting counts when it is not empty.
            m_settings[m_setting] = m_settingHasValue;
        }
    }
    void scalar(int depth, JsonScan::Kind kind, std::size_t, std::string_view raw) override
    {
        // `data` is itself a scalar here, so m_isObject stays false and push() answers
        // `data_required`.
        if (depth == m_base) {
            *this = Scan(m_base);
            return;
        }
        if (!m_isObject)
            return;
        if (depth == m_base + 1) {
            // A scalar still replaces an earlier member of the same name: `"devices": null` after
            // a list of three devices drops the three.
            member(kind);
            m_counting = nullptr;
            m_inSettings = false;
        } else if (depth == m_base + 2) {
            if (m_counting)
                ++*m_counting;
            else if (m_inSettings)
                m_settings[m_setting] = isMeaningfulSetting(kind, raw);
        } else if (depth == m_base + 3) {
            m_settingHasValue = true;
        }
    }

private:
    // A member of `data` starts with a value of this kind.
    void member(JsonScan::Kind kind)
    {
        m_counting = nullptr;
        m_inSettings = false;
        if (isCoreList(m_member)) {
            if (kind == JsonScan::Kind::Array) {
                // A std::map does not move its elements, so this pointer holds while other lists
                // are added. The count restarts at 0, so a list given twice, with 3 rows and then
                // 1, counts 1.
                m_counting = &m_rows[m_member];
                *m_counting = 0;
            } else {
                m_rows.erase(m_member);
            }
        } else if (m_member == "settings") {
            // Cleared for a value of any kind: a later `settings` that is not an object leaves no
            // settings behind.
            m_settings.clear();
            m_inSettings = kind == JsonScan::Kind::Object;
        }
    }

    int m_base = 0;
    bool m_isObject = false;
    std::map<std::string, long long> m_rows;
    // Setting name to whether its value counts as data.
    std::map<std::string, bool> m_settings;
    std::string m_member;
    std::string m_setting;
    // Points into m_rows while a core list is being read and is null otherwise. A Scan copied in
    // that state would point into the original's map.
    long long* m_counting = nullptr;
    bool m_inSettings = false;
    bool m_settingHasValue = false;
};

StandinSync::StandinSync(StandinStore& store) : m_store(store) {}

StandinSync::~StandinSync()
{
    // Snapshots under the store's own folder stay for the next run; the per-process folder goes.
    if (m_temporary)
        QDir(m_folder).removeRecursively();
}

// Chooses and creates the folder on the first call and returns the same one afterwards.
// m_temporary is set just for the folder under the system's temporary path, which the destructor
// removes.
QString StandinSync::folder()
{
    if (!m_folder.isEmpty())
        return m_folder;
    if (!m_store.folder().isEmpty()) {
        m_folder = QDir(m_store.folder()).filePath(QStringLiteral("sync_snapshots"));
        QDir().mkpath(m_folder);
        return m_folder;
    }
    // A store in memory keeps its snapshots for the run only, in a folder named after this
    // process. A stand-in that was killed could not remove its own: the next one does.
    const QDir temp(QDir::tempPath());
    const QString prefix = QStringLiteral("korvanta_backend_sync_");
#ifdef Q_OS_UNIX
    for (const QString& name : temp.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool valid = false;
        const qint64 pid = name.mid(prefix.size()).toLongLong(&valid);
        // Signal 0 sends nothing and merely tests whether the process exists. ESRCH means it does
        // not; another error, such as a lack of permission, means it may be running, so its folder
        // stays.
        if (valid && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(temp.filePath(name)).removeRecursively();
    }
#endif
    m_folder = temp.filePath(prefix + QString::number(QCoreApplication::applicationPid()));
    m_temporary = true;
    // A process id can come round again, so files left under the same number are cleared before
    // use.
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
    return m_folder;
}

qint64 StandinSync::latestRevision(qint64 workshopId) const
{
    const std::optional<std::string> stored = m_store.value(revisionKey(workshopId));
    // 0 stands for a workshop without a revision; the first stored snapshot becomes revision 1.
    return stored && !stored->empty() ? std::stoll(*stored) : 0;
}

// Looks in the cache, then at the stored summary, then at the older key. The pointer leads into
// m_summaries, so it must not be used after that entry is replaced or reset.
const StandinSync::Summary* StandinSync::latest(qint64 workshopId)
{
    auto found = m_summaries.find(workshopId);
    if (found == m_summaries.end()) {
        std::optional<Summary> summary;
        if (const std::optional<std::string> stored = m_store.value(summaryKey(workshopId)))
            summary = summaryOf(*stored);
        if (!summary) {
            // A data folder of an older stand-in holds the whole snapshot text in the store: it
            // moves to a file, parsed this once.
            const std::optional<std::string> legacy = m_store.value(legacySnapshotKey(workshopId));
            if (legacy && !legacy->empty()) {
                const ordered_json snapshot = ordered_json::parse(*legacy, nullptr, false);
                if (snapshot.is_object() && snapshot.contains("data") && snapshot.at("data").is_object()) {
                    const std::string data = snapshot.at("data").dump();
                    Scan seen(0);
                    JsonScan::scan(data, RequestForm::kMaxBodyDepth, &seen);
                    // The old revision and times are carried over and nothing is announced, as
                    // this moves a snapshot and does not make a new one.
                    summary = writeSnapshot(workshopId, integerOf(snapshot, "revision"), integerOf(snapshot, "createdAtMs"),
                                            integerOf(snapshot, "localDataVersionMs"), data, seen,
                                            snapshot.value("isEmpty", false));
                }
                m_store.setValue(legacySnapshotKey(workshopId), std::string());
            }
        }
        // The absence of a snapshot is cached as well, so the store is not asked again for a
        // workshop without one.
        found = m_summaries.emplace(workshopId, std::move(summary)).first;
    }
    return found->second ? &*found->second : nullptr;
}

// Writes to a `.part` file, renames it and stores the summary last, so a stored summary does not
// name a half-written file. The cached summary is left to the callers.
std::optional<StandinSync::Summary> StandinSync::writeSnapshot(qint64 workshopId, qint64 revision, qint64 createdAtMs,
                                                               qint64 localDataVersionMs, std::string_view data,
                                                               const Scan& seen, bool markedEmpty)
{
    // The snapshot as the service serves it, `data` written from the bytes it came in.
    std::string head = ordered_json{{"revision", revision}, {"localDataVersionMs", localDataVersionMs}, {"createdAtMs", createdAtMs}}.dump();
    // Taking off the closing brace lets `data` be added as raw text: `{"revision":5,...}` becomes
    // `{"revision":5,...,"data":` followed by the bytes and the tail. The data is not parsed or
    // copied into a larger string.
    head.pop_back();
    head += ",\"data\":";
    const std::string tail = markedEmpty ? ",\"isEmpty\":true}" : "}";
    Summary summary;
    summary.revision = revision;
    summary.createdAtMs = createdAtMs;
    summary.localDataVersionMs = localDataVersionMs;
    summary.meaningful = seen.meaningful();
    summary.coreRows = seen.coreRows();
    summary.rows = seen.rows();
    // Workshop 1001 at revision 5 gives `workshop-1001-r5.json`. reset() finds the files by this
    // pattern, so the two must change together.
    summary.file = "workshop-" + std::to_string(workshopId) + "-r" + std::to_string(revision) + ".json";
    summary.bytes = qint64(head.size() + data.size() + tail.size());

    const QDir snapshots(folder());
    const QString path = snapshots.filePath(QString::fromStdString(summary.file));
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    const auto written = [&file](std::string_view bytes) {
        return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    };
    // The first step that fails skips the rest, and the part file is then removed. Without
    // buffering, a full disk shows up in the count a write returns.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) || !written(head) || !written(data)
        || !written(tail) || !file.flush()) {
        qWarning().noquote() << "korvanta_backend: the snapshot cannot be written to" << part << file.errorString();
        file.close();
        QFile::remove(part);
        return std::nullopt;
    }
    file.close();
    // QFile::rename does not overwrite, so a file already under this name has to go first.
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        qWarning().noquote() << "korvanta_backend: the snapshot cannot be moved to" << path;
        QFile::remove(part);
        return std::nullopt;
    }
    m_store.setValue(summaryKey(workshopId), summaryJson(summary).dump());
    return summary;
}

void StandinSync::install(StandinServer::Service& sync)
{
    sync.actions["pull"] = [this](const ordered_json& body) {
        return pull(syncWorkshopOfSession(m_store, body), body);
    };
    sync.actions["wait"] = [this](const ordered_json& body) {
        return wait(syncWorkshopOfSession(m_store, body), body);
    };
    // A push carries the whole workshop: its `data` is scanned while the form is checked and
    // stored from the request's own bytes.
    sync.actions.erase("push");
    sync.keptMember = "data";
    // Base 1, because `data` is a member of the request body. push() casts the observer back to
    // Scan, so this factory must keep returning that type.
    sync.observeKeptMember = [] { return std::make_shared<Scan>(1); };
    sync.keptActions["push"] = [this](const ordered_json& body, const StandinServer::KeptMember& data) {
        return push(syncWorkshopOfSession(m_store, body), body, data);
    };
}

// Answers at once when a newer revision exists; otherwise the reply is held until announce() or
// the timer answers it.
StandinServer::Reply StandinSync::wait(qint64 workshopId, const ordered_json& body)
{
    const qint64 latest = latestRevision(workshopId);
    // With `afterRevision` 4 and revision 5 stored the answer goes out now; with 5 and 5 the
    // request is held.
    if (latest > integerOf(body, "afterRevision"))
        return StandinServer::ok({{"latestRevision", latest}, {"event", {{"revision", latest}}}});
    // A missing or negative timeout becomes 0, which answers as soon as the event loop runs the
    // timer; 60000 is cut to 30000.
    const qint64 timeoutMs = std::clamp<qint64>(integerOf(body, "timeoutMs"), 0, 30000);
    StandinServer::Reply held;
    held.deferred = [this, workshopId, timeoutMs](std::function<void(StandinServer::Reply)> answer) {
        Waiter& waiter = m_waiters.emplace_back();
        waiter.id = ++m_nextWaiter;
        waiter.workshopId = workshopId;
        waiter.answer = std::move(answer);
        waiter.timeout = std::make_unique<QTimer>();
        waiter.timeout->setSingleShot(true);
        // The waiter owns its timer, so when announce() erases the waiter the timer and this
        // connection go too, and the request is not answered twice. The id finds the right waiter
        // when the timer does fire.
        QObject::connect(waiter.timeout.get(), &QTimer::timeout, [this, id = waiter.id] {
            for (auto it = m_waiters.begin(); it != m_waiters.end(); ++it) {
                if (it->id != id)
                    continue;
                // No `event` member here: that is how a client tells a timeout from a new
                // revision.
                it->answer(StandinServer::ok({{"latestRevision", latestRevision(it->workshopId)}}));
                it->timeout.release()->deleteLater();  // not from inside its own signal
                m_waiters.erase(it);
                return;
            }
        });
        waiter.timeout->start(int(timeoutMs));
    };
    return held;
}

void StandinSync::announce(qint64 workshopId, qint64 revision)
{
    for (auto it = m_waiters.begin(); it != m_waiters.end();) {
        if (it->workshopId != workshopId) {
            ++it;
            continue;
        }
        it->answer(StandinServer::ok({{"latestRevision", revision}, {"event", {{"revision", revision}}}}));
        it = m_waiters.erase(it);
    }
    const QString event = QString::fromStdString(ordered_json{{"type", "sync_event"}, {"revision", revision}}.dump());
    // The sockets are copied out first, because a socket that disconnects removes itself from
    // m_listeners and would disturb a loop over that list.
    std::vector<QWebSocket*> listening;
    for (const Listener& listener : m_listeners) {
        if (listener.workshopId == workshopId)
            listening.push_back(listener.socket);
    }
    for (QWebSocket* socket : listening)
        socket->sendTextMessage(event);
}

// Takes charge of the socket: it is deleted after it closes. Events reach it once an `auth`
// message with a live session has tied it to a workshop.
void StandinSync::acceptSocket(QWebSocket* socket)
{
    if (m_socketMode == "instantClose") {
        socket->close();
        socket->deleteLater();
        return;
    }
    // Workshop 0 marks a socket that has not authenticated; accounts have higher ids, so
    // announce() passes it by.
    m_listeners.push_back({socket, 0});
    QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket] {
        m_listeners.remove_if([socket](const Listener& l) { return l.socket == socket; });
        socket->deleteLater();
    });
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString& text) {
        const ordered_json message = ordered_json::parse(text.toStdString(), nullptr, false);
        // Text that is not a JSON object, or is of another type, is ignored and the socket stays
        // open.
        if (!message.is_object() || message.value("type", std::string()) != "auth")
            return;
        const qint64 workshopId = syncWorkshopOfSession(m_store, message);
        if (workshopId <= 0) {
            socket->sendTextMessage(QString::fromStdString(ordered_json{{"type", "error"}, {"error", "session_invalid"}}.dump()));
            socket->close();
            return;
        }
        // The modes apply after the session check, so a dead token gets `session_invalid` in these
        // two as well. This one leaves the socket open but without a workshop, so it gets no
        // events.
        if (m_socketMode == "nonJson") {
            socket->sendTextMessage(QStringLiteral("this is not json"));
            return;
        }
        if (m_socketMode == "errorCode") {
            socket->sendTextMessage(QString::fromStdString(ordered_json{{"type", "error"}, {"error", "server_restarting"}}.dump()));
            socket->close();
            return;
        }
        for (Listener& listener : m_listeners) {
            if (listener.socket == socket)
                listener.workshopId = workshopId;
        }
        // Sent after the socket is tied to its workshop. The revision lets the client notice a
        // push that came before it was listening.
        socket->sendTextMessage(QString::fromStdString(ordered_json{{"type", "ready"}, {"latestRevision", latestRevision(workshopId)}}.dump()));
    });
}

// The snapshot is named by its path and not parsed here. Without a snapshot the reply goes back
// unchanged, without the member.
StandinServer::Reply StandinSync::withLatestSnapshot(StandinServer::Reply reply, std::string_view key, qint64 workshopId)
{
    const Summary* snapshot = latest(workshopId);
    if (!snapshot)
        return reply;
    return StandinServer::withFileMember(std::move(reply), key, QDir(folder()).filePath(QString::fromStdString(snapshot->file)));
}

void StandinSync::forgetSnapshot(qint64 workshopId)
{
    // The file name is known from the summary alone, so the file is removed before the cached and
    // stored summaries are cleared.
    if (const Summary* snapshot = latest(workshopId))
        QFile::remove(QDir(folder()).filePath(QString::fromStdString(snapshot->file)));
    m_summaries[workshopId].reset();
    m_store.setValue(summaryKey(workshopId), std::string());
}

StandinServer::Reply StandinSync::pull(qint64 workshopId, const ordered_json& body)
{
    const qint64 latestKnown = latestRevision(workshopId);
    StandinServer::Reply reply = StandinServer::ok({{"latestRevision", latestKnown}});
    // A client at revision 3 with 5 stored gets the whole snapshot of 5, not the steps between; a
    // client at 5 gets just the number.
    if (latestKnown > integerOf(body, "sinceRevision"))
        reply = withLatestSnapshot(std::move(reply), "snapshot", workshopId);
    return reply;
}

StandinServer::Reply StandinSync::push(qint64 workshopId, const ordered_json& body, const StandinServer::KeptMember& data)
{
    const auto* seen = dynamic_cast<const Scan*>(data.seen.get());
    if (!data.text || !seen || !seen->isObject())
        return StandinServer::refuse(400, "data_required");
    const qint64 latestKnown = latestRevision(workshopId);
    // Two clients at revision 5 both push: the first makes 6, the second still names 5 and is
    // refused until it has pulled. A base higher than the latest is refused too.
    if (integerOf(body, "baseRevision") != latestKnown)
        return StandinServer::refuse(409, "stale_revision");
    if (!seen->meaningful())
        return StandinServer::refuse(422, "empty_snapshot_rejected");
    const Summary* previous = latest(workshopId);
    const long long previousRows = previous ? previous->coreRows : 0;
    const long long rows = seen->coreRows();
    // Settings alone pass the check above, but they may not replace a snapshot that has rows.
    if (rows == 0 && previousRows > 0)
        return StandinServer::refuse(422, "empty_core_snapshot_rejected");
    // Totals are compared, not single lists: going from 10 devices to 9 devices and 1 customer is
    // still 10 rows and passes.
    if (m_refuseCoreDataLoss && rows < previousRows)
        return StandinServer::refuse(422, "core_data_loss_rejected");
    return store(workshopId, *data.text, *seen, integerOf(body, "localDataVersionMs"), false);
}

// Shared by push() and the control route. The file comes first, then the revision, the removal of
// the older file and the cache, and the announcement last, so a client it wakes can already pull
// the new snapshot.
StandinServer::Reply StandinSync::store(qint64 workshopId, std::string_view data, const Scan& seen, qint64 localDataVersionMs,
                                        bool markedEmpty)
{
    const qint64 revision = latestRevision(workshopId) + 1;
    const qint64 createdAtMs = QDateTime::currentMSecsSinceEpoch();
    const Summary* previous = latest(workshopId);
    const std::string previousFile = previous ? previous->file : std::string();
    std::optional<Summary> stored = writeSnapshot(workshopId, revision, createdAtMs, localDataVersionMs, data, seen, markedEmpty);
    // Nothing has been changed for the workshop yet, so the older snapshot and its revision stay
    // in force.
    if (!stored)
        return StandinServer::refuse(500, "snapshot_not_stored");
    m_store.setValue(revisionKey(workshopId), std::to_string(revision));
    // A pull still reading the older file keeps it open until it is done.
    if (!previousFile.empty() && previousFile != stored->file)
        QFile::remove(QDir(folder()).filePath(QString::fromStdString(previousFile)));
    m_summaries[workshopId] = std::move(stored);
    announce(workshopId, revision);
    return StandinServer::ok({{"revision", revision}, {"createdAtMs", createdAtMs}});
}

// Handles three control routes and returns nothing for others, so the caller can tell that the
// route was not taken.
std::optional<StandinServer::Reply> StandinSync::control(const QString& route, const ordered_json& body)
{
    if (route == u"options") {
        // An option the body does not name keeps its present value.
        if (body.contains("refuseCoreDataLoss"))
            m_refuseCoreDataLoss = body.at("refuseCoreDataLoss").get<bool>();
        if (body.contains("socketMode"))
            m_socketMode = body.at("socketMode").get<std::string>();
        return StandinServer::ok();
    }
    if (route == u"push") {
        // Another installation of the account pushes: no base revision or content is checked.
        const qint64 workshopId = syncWorkshopOfEmail(m_store, RequestForm::trimmedText(body, "email"));
        if (workshopId <= 0)
            return StandinServer::refuse(404, "account_not_found");
        const auto data = body.find("data");
        if (data == body.end() || !data->is_object())
            return StandinServer::refuse(400, "data_required");
        const std::string text = data->dump();
        // Base 0, as the text is `data` by itself; the same text that is scanned is then stored.
        Scan seen(0);
        JsonScan::scan(text, RequestForm::kMaxBodyDepth, &seen);
        return store(workshopId, text, seen, integerOf(body, "localDataVersionMs"), body.value("isEmpty", false));
    }
    if (route == u"state") {
        // An unknown e-mail gives workshop 0 and so, unlike `push` above, an answer with revision
        // 0 and no snapshot.
        const qint64 workshopId = syncWorkshopOfEmail(m_store, RequestForm::trimmedText(body, "email"));
        return withLatestSnapshot(StandinServer::ok({{"latestRevision", latestRevision(workshopId)}}), "snapshot", workshopId);
    }
    return std::nullopt;
}

void StandinSync::reset()
{
    m_refuseCoreDataLoss = false;
    m_socketMode.clear();
    // The store is cleared with everything else: the files go with their summaries. A pull
    // still streaming one keeps it open until it is done.
    m_summaries.clear();
    // Without this check folder() would create a temporary folder just to find it empty. With a
    // store folder, files from an earlier run go too.
    if (!m_folder.isEmpty() || !m_store.folder().isEmpty()) {
        QDir snapshots(folder());
        // The last star also matches `.part` files left by an interrupted write.
        for (const QString& name : snapshots.entryList({QStringLiteral("workshop-*.json*")}, QDir::Files))
            snapshots.remove(name);
    }
    // Held requests are answered before they are dropped, so no client is left waiting for a timer
    // that has gone.
    for (Waiter& waiter : m_waiters)
        waiter.answer(StandinServer::ok({{"latestRevision", 0}}));
    m_waiters.clear();
    // Copied for the same reason as in announce(): closing a socket may change m_listeners.
    std::vector<QWebSocket*> open;
    for (const Listener& listener : m_listeners)
        open.push_back(listener.socket);
    for (QWebSocket* socket : open)
        socket->close();  // its disconnection takes it off the list
}
