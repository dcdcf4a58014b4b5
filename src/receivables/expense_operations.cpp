/*
 * Carries out the writes on expenses and their categories, and answers the questions the pages ask
 * about them. A write checks its input where needed, runs inside VersionedWrite under a BusyScope,
 * reloads the workshop's lists and then reports through the snackbar. Reads go to those in-memory
 * lists, not to the database, so they show a write only after the reload. The figures and the sort
 * order come from free functions of the same names, given the list and the current time. One
 * signal, expensesChanged, tells the pages to read again.
 */
#include "receivables/expense_operations.h"

#include "core/money_format.h"
#include "core/operation_support.h"
#include "core/qml_singleton.h"
#include "core/workshop_controller.h"
#include "data/app_database.h"
#include "data/expense_store.h"
#include "data/store_error.h"
#include "platform/clock.h"

#include <QtCore/QDebug>
#include <QtCore/QLocale>
#include <QtQml/QJSEngine>

#include <algorithm>

namespace {

// The upper bound saveExpense puts on the times per day, week, month or year.
constexpr qint64 kMaxTimesPerPeriod = 999;

using OperationSupport::BusyScope;
using OperationSupport::describe;

// Raised inside a write when the row to change is gone; its text is the user's message.
struct RowGone : std::exception
{
    explicit RowGone(QString text) : message(std::move(text)) {}
    QString message;
};

} // namespace

ExpenseOperations::ExpenseOperations(WorkshopController& workshop, QObject* parent)
    : QObject(parent), m_workshop(workshop)
{
    // Everything that can alter what a page shows is funnelled into expensesChanged: the two
    // lists, the search and the category filter, and also the language and number locale, because
    // labels and dates are built as text here. A new input to the read methods needs its own
    // connection, or pages keep showing old values.
    connect(m_workshop.lists().money().expensesModel(), &RecordListModel::contentChanged, this, &ExpenseOperations::expensesChanged);
    connect(m_workshop.lists().money().expenseCategoriesModel(), &RecordListModel::contentChanged, this,
            &ExpenseOperations::expensesChanged);
    connect(this, &ExpenseOperations::expenseSearchQueryChanged, this, &ExpenseOperations::expensesChanged);
    connect(this, &ExpenseOperations::expenseCategoryFilterChanged, this, &ExpenseOperations::expensesChanged);
    connect(&m_workshop.settings().regional(), &RegionalSettingsGroup::appLanguageChanged, this,
            &ExpenseOperations::expensesChanged);
    connect(&m_workshop, &WorkshopController::numberDateLocaleChanged, this, &ExpenseOperations::expensesChanged);
}

ExpenseOperations::~ExpenseOperations() = default;

void ExpenseOperations::setQmlInstance(ExpenseOperations* operations)
{
    QmlSingletonSlot<ExpenseOperations>::install(operations);
}

ExpenseOperations* ExpenseOperations::qmlInstance()
{
    return QmlSingletonSlot<ExpenseOperations>::installed();
}

// QML cannot build this object itself, since the constructor needs a workshop; it is given the
// instance put in place through setQmlInstance.
ExpenseOperations* ExpenseOperations::create(QQmlEngine*, QJSEngine*)
{
    return QmlSingletonSlot<ExpenseOperations>::forEngine("ExpenseOps");
}

QString ExpenseOperations::tr(const QString& ar, const QString& en) const
{
    return m_workshop.tr(ar, en);
}

// The write (which carried its data version) is kept whatever happens here: a failed reload
// is a notice of its own, so that a retry cannot write twice.
void ExpenseOperations::reloadAfterWrite()
{
    try {
        // Pointers taken earlier from expenseById or expenseCategoryById lead into the lists being
        // reloaded, so do not use them after this call.
        m_workshop.loadData();
    } catch (const std::exception& e) {
        // The exception stops here, so the calling method still reports its write as done.
        qWarning().noquote() << "Reload after an expense write failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("تنبيه"), QStringLiteral("Notice")),
                             tr(QStringLiteral("تعذر تحديث البيانات"), QStringLiteral("Could not refresh the data"))
                                 + QStringLiteral(": ") + describe(e));
    }
}

// --- expenses ------------------------------------------------------------------------------

bool ExpenseOperations::saveExpense(const ExpenseModel& given)
{
    const QString error = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    // The name is looked up in the current list and the one in the given record is ignored. A
    // category deleted while the form was open therefore yields an empty name and is refused
    // below.
    const QString name = given.categoryId > 0 ? expenseCategoryName(given.categoryId).trimmed() : QString();
    if (name.isEmpty()) {
        m_workshop.showSnack(error, tr(QStringLiteral("اختر قسم المصروف أولاً."),
                                       QStringLiteral("Choose an expense category first.")));
        return false;
    }
    if (OperationSupport::refuseUnstorableMoney(m_workshop, {given.amount}))
        return false;
    // Tested after rounding, so that what is checked is exactly what gets stored. The form makes
    // the same check, but this one covers callers that do not go through it.
    const double amount = ::roundMoney(given.amount);
    if (!(amount > 0)) {
        m_workshop.showSnack(error, tr(QStringLiteral("أدخل مبلغ مصروف صحيح."), QStringLiteral("Enter a valid expense amount.")));
        return false;
    }
    const qint64 now = Clock::instance().nowMs();
    ExpenseModel record = given;
    record.categoryName = name;
    // A title of nothing but spaces is replaced by the category's name, the same text the form
    // shows as the field's hint.
    record.title = given.title.trimmed().isEmpty() ? name : given.title.trimmed();
    record.amount = amount;
    record.note = given.note.trimmed();
    // A one-time expense is stored with 1, whatever was typed. For a recurring one, 0 becomes 1,
    // 12 stays 12 and 5000 becomes 999.
    record.recurrenceInterval = given.isRecurring() ? std::clamp<qint64>(given.recurrenceInterval, 1, kMaxTimesPerPeriod) : 1;
    record.firstDueAt = given.firstDueAt > 0 ? given.firstDueAt : now;
    // An edit brings its original creation time along and keeps it; only a missing one is filled
    // with the time of this save.
    record.createdAt = given.createdAt > 0 ? given.createdAt : now;
    record.updatedAt = now;

    const QString failed = tr(QStringLiteral("تعذر حفظ المصروف"), QStringLiteral("Could not save expense"));
    {
        // The inner block ends the busy state before the success message, yet keeps it on through
        // the reload.
        BusyScope busy(m_workshop);
        try {
            OperationSupport::VersionedWrite::run(m_workshop, now, "an expense save", [&] {
                // No id means a new row. For an update, zero changed rows is turned into an
                // exception rather than a return, so that it leaves through VersionedWrite::run as
                // a failure and not as a finished write.
                if (!record.id)
                    m_workshop.db().receivables().insertExpense(record);
                else if (m_workshop.db().receivables().updateExpense(record) == 0)
                    // Deleted meanwhile (here or by a sync): nothing was written.
                    throw RowGone(tr(QStringLiteral("لم يعد هذا المصروف موجوداً"), QStringLiteral("This expense no longer exists")));
            });
        } catch (const RowGone& e) {
            // RowGone derives from std::exception, so it must be caught first; the general handler
            // would describe it as a technical error and lose the message meant for the user.
            m_workshop.showSnack(error, failed + QStringLiteral(": ") + e.message);
            return false;
        } catch (const std::exception& e) {
            qWarning().noquote() << "Saving an expense failed:" << e.what();
            m_workshop.showSnack(error, failed + QStringLiteral(": ") + describe(e));
            return false;
        }
        reloadAfterWrite();
    }
    // Reads given and not record, because given is const and still tells whether the caller asked
    // for an add or an edit.
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         given.id ? tr(QStringLiteral("تم تحديث المصروف."), QStringLiteral("Expense updated."))
                                  : tr(QStringLiteral("تمت إضافة المصروف."), QStringLiteral("Expense added.")),
                         false);
    return true;
}

bool ExpenseOperations::deleteExpense(const ExpenseModel& expense)
{
    // A record that was never stored has nothing to delete; false is returned without a message.
    if (!expense.id)
        return false;
    const qint64 now = Clock::instance().nowMs();
    {
        BusyScope busy(m_workshop);
        try {
            // No row count is checked here, unlike in a save, so there is no RowGone case.
            OperationSupport::VersionedWrite::run(m_workshop, now, "an expense deletion",
                                                  [&] { m_workshop.db().receivables().deleteExpenseById(*expense.id); });
        } catch (const std::exception& e) {
            qWarning().noquote() << "Deleting an expense failed:" << e.what();
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("تعذر حذف المصروف"), QStringLiteral("Could not delete expense"))
                                     + QStringLiteral(": ") + describe(e));
            return false;
        }
        reloadAfterWrite();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم حذف المصروف."), QStringLiteral("Expense deleted.")), false);
    return true;
}

bool ExpenseOperations::toggleExpenseActive(const ExpenseModel& expense, bool active)
{
    if (!expense.id)
        return false;
    const qint64 now = Clock::instance().nowMs();
    const QString failed = tr(QStringLiteral("تعذر تحديث المصروف"), QStringLiteral("Could not update expense"));
    // Stays busy until the method returns. There is no success message to wait for: the changed
    // list is the only sign that it worked.
    BusyScope busy(m_workshop);
    try {
        OperationSupport::VersionedWrite::run(m_workshop, now, "an expense pause", [&] {
            // Passes only the id, the flag and the time, so other fields of the caller's possibly
            // outdated copy are not written back.
            if (ExpenseStore::setExpenseActive(m_workshop.db(), *expense.id, active, now) == 0)
                throw RowGone(tr(QStringLiteral("لم يعد هذا المصروف موجوداً"), QStringLiteral("This expense no longer exists")));
        });
    } catch (const RowGone& e) {
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")), failed + QStringLiteral(": ") + e.message);
        return false;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Pausing or resuming an expense failed:" << e.what();
        m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")), failed + QStringLiteral(": ") + describe(e));
        return false;
    }
    reloadAfterWrite();
    return true;
}

// Gives an empty string for an unknown id, which saveExpense relies on to refuse the record.
QString ExpenseOperations::expenseCategoryName(qint64 categoryId) const
{
    const ExpenseCategoryModel* category = expenseCategoryById(categoryId);
    return category ? category->name : QString();
}

// The result points into the workshop's list and is null when nothing matches. Copy the row to
// keep it, as the forms' load() does.
const ExpenseCategoryModel* ExpenseOperations::expenseCategoryById(qint64 categoryId) const
{
    for (const ExpenseCategoryModel& c : m_workshop.lists().money().expenseCategories()) {
        if (c.id && *c.id == categoryId)
            return &c;
    }
    return nullptr;
}

const ExpenseModel* ExpenseOperations::expenseById(qint64 id) const
{
    for (const ExpenseModel& e : m_workshop.lists().money().expenses()) {
        if (e.id && *e.id == id)
            return &e;
    }
    return nullptr;
}

std::vector<ExpenseModel> ExpenseOperations::sortedExpenses() const
{
    // The leading :: is needed: without it the name would resolve to this member function, not to
    // the free one that does the sorting.
    return ::sortedExpenses(m_workshop.lists().money().expenses(), now());
}

std::vector<ExpenseModel> ExpenseOperations::filteredExpenses() const
{
    const QString query = m_expenseSearchQuery.trimmed().toLower();
    const qint64 category = m_expenseCategoryFilter;
    std::vector<ExpenseModel> out;
    // The sorted vector is a temporary that lives for the whole loop and belongs to nobody else,
    // so its elements can be moved out. Filtering after sorting keeps the order.
    for (ExpenseModel& e : sortedExpenses()) {
        // A filter of 0 or less means all categories.
        if (category > 0 && e.categoryId != category)
            continue;
        if (!query.isEmpty()) {
            // The three fields are searched as one line, without regard to case. A query can
            // therefore span two of them: with the title "Shop rent" and the category "Monthly",
            // "rent mon" matches.
            const QString text = (e.title + QLatin1Char(' ') + e.categoryName + QLatin1Char(' ') + e.note).toLower();
            if (!text.contains(query))
                continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// --- figures --------------------------------------------------------------------------------

QDateTime ExpenseOperations::now() const
{
    // Every figure takes its time from Clock, the same source the writes stamp their rows with.
    return QDateTime::fromMSecsSinceEpoch(Clock::instance().nowMs());
}

double ExpenseOperations::monthExpenseTotal() const
{
    return ::monthExpenseTotal(m_workshop.lists().money().expenses(), now());
}

double ExpenseOperations::todayExpenseTotal() const
{
    return ::todayExpenseTotal(m_workshop.lists().money().expenses(), now());
}

int ExpenseOperations::activeExpenseCount() const
{
    // Begin and end come from two separate calls, so expenses() has to return a reference to one
    // list; iterators from two copies would not belong together.
    return int(std::count_if(m_workshop.lists().money().expenses().begin(), m_workshop.lists().money().expenses().end(),
                             [](const ExpenseModel& e) { return e.isActive; }));
}

std::vector<ExpenseModel> ExpenseOperations::upcomingExpenses() const
{
    return ::upcomingExpenses(m_workshop.lists().money().expenses(), now());
}

std::optional<QDateTime> ExpenseOperations::nextDueForExpense(const ExpenseModel& expense) const
{
    return ::nextDueForExpense(expense, now());
}

QString ExpenseOperations::expenseRecurrenceLabel(ExpenseRecurrenceUnit unit, qint64 interval) const
{
    const ExpenseLabel label = ::expenseRecurrenceLabel(unit, interval);
    return tr(label.ar, label.en);
}

QString ExpenseOperations::dateText(const QDate& date) const
{
    // The locale chooses the digits, while the pattern fixes the order: 5 March 2025 reads
    // 2025/03/05 in that locale's digits.
    return QLocale(numberFormattingLocale(m_workshop.regional()->settings())).toString(date, QStringLiteral("yyyy/MM/dd"));
}

// --- categories -----------------------------------------------------------------------------

bool ExpenseOperations::saveExpenseCategory(const ExpenseCategoryModel& given)
{
    const QString error = tr(QStringLiteral("خطأ"), QStringLiteral("Error"));
    // Trimmed before the test, so a name of spaces counts as missing.
    const QString name = given.name.trimmed();
    if (name.isEmpty()) {
        m_workshop.showSnack(error, tr(QStringLiteral("اسم قسم المصروف مطلوب"), QStringLiteral("Expense category name is required")));
        return false;
    }
    const qint64 now = Clock::instance().nowMs();
    ExpenseCategoryModel record = given;
    record.name = name;
    record.note = given.note.trimmed();
    // An edit keeps its creation time; a missing one, below 1, is filled with now.
    record.createdAt = given.createdAt >= 1 ? given.createdAt : now;
    record.updatedAt = now;

    const QString failed = tr(QStringLiteral("تعذر حفظ قسم المصروف"), QStringLiteral("Could not save expense category"));
    {
        BusyScope busy(m_workshop);
        try {
            OperationSupport::VersionedWrite::run(m_workshop, now, "an expense category save", [&] {
                // Works as in saveExpense: insert without an id, otherwise update, and an update
                // that changes no row is thrown as RowGone to abandon the write.
                if (!record.id)
                    ExpenseStore::insertExpenseCategory(m_workshop.db(), record);
                else if (ExpenseStore::updateExpenseCategory(m_workshop.db(), record) == 0)
                    throw RowGone(tr(QStringLiteral("لم يعد هذا القسم موجوداً"), QStringLiteral("This category no longer exists")));
            });
        } catch (const RowGone& e) {
            m_workshop.showSnack(error, failed + QStringLiteral(": ") + e.message);
            return false;
        } catch (const std::exception& e) {
            qWarning().noquote() << "Saving an expense category failed:" << e.what();
            m_workshop.showSnack(error, failed + QStringLiteral(": ") + describe(e));
            return false;
        }
        reloadAfterWrite();
    }
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         given.id ? tr(QStringLiteral("تم تحديث قسم المصروف."), QStringLiteral("Expense category updated."))
                                  : tr(QStringLiteral("تمت إضافة قسم المصروف."), QStringLiteral("Expense category added.")),
                         false);
    return true;
}

bool ExpenseOperations::deleteExpenseCategory(const ExpenseCategoryModel& category)
{
    if (!category.id)
        return false;
    const qint64 now = Clock::instance().nowMs();
    {
        BusyScope busy(m_workshop);
        try {
            OperationSupport::VersionedWrite::run(m_workshop, now, "an expense category deletion",
                                                  [&] { ExpenseStore::deleteExpenseCategoryById(m_workshop.db(), *category.id); });
        } catch (const std::exception& e) {
            qWarning().noquote() << "Deleting an expense category failed:" << e.what();
            m_workshop.showSnack(tr(QStringLiteral("خطأ"), QStringLiteral("Error")),
                                 tr(QStringLiteral("تعذر حذف قسم المصروف"), QStringLiteral("Could not delete expense category"))
                                     + QStringLiteral(": ") + describe(e));
            return false;
        }
        reloadAfterWrite();
    }
    // The message tells the user that the category's expenses went with it;
    // expenseCountForCategory gives their number beforehand.
    m_workshop.showSnack(tr(QStringLiteral("تم"), QStringLiteral("Done")),
                         tr(QStringLiteral("تم حذف قسم المصروف ومصاريفه."), QStringLiteral("Expense category and its expenses deleted.")),
                         false);
    return true;
}

int ExpenseOperations::expenseCountForCategory(qint64 categoryId) const
{
    // Counts paused expenses too, unlike activeExpenseCount.
    return int(std::count_if(m_workshop.lists().money().expenses().begin(), m_workshop.lists().money().expenses().end(),
                             [categoryId](const ExpenseModel& e) { return e.categoryId == categoryId; }));
}
