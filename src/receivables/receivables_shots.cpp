// The receivables' pictures: the customers, the debts, the installments and the expenses, each
// page with its forms, sheets and dialogs.
#include "app/shots_support.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "receivables/customer_operations.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "receivables/expense_operations.h"
#include "receivables/installments/installment_operations.h"
#include "data/app_database.h"
#include "data/row_writes.h"
#include "data/schema.h"

#include <QtCore/QDate>
#include <QtCore/QVariant>
#include <QtQuick/QQuickItem>

namespace {

const char* const kExpensesPage = "qrc:/Korvanta/Receivables/ExpensesPage.qml";
const char* const kExpenseForm = "qrc:/Korvanta/Receivables/ExpenseFormPage.qml";

// The first of the sample workshop's monthly expenses, in the form.
void loadMonthlyExpense(QObject& root)
{
    // Forms are found by their QML objectName. When the form is missing, the test in the loop
    // fails for each expense and nothing is loaded.
    QObject* form = root.findChild<QObject*>(QStringLiteral("expenseForm"));
    for (const ExpenseModel& e : WorkshopController::qmlInstance()->lists().money().expenses()) {
        if (form && e.recurrenceUnit == ExpenseRecurrenceUnit::Month) {
            // The id travels as a double, the number type of QML, which is exact for whole numbers
            // up to 2^53. The argument types must match the method's signature, otherwise
            // invokeMethod calls nothing and returns false.
            QMetaObject::invokeMethod(form, "load", Q_ARG(double, double(e.id.value_or(0))));
            return;
        }
    }
}
const char* const kDebtsPage = "qrc:/Korvanta/Receivables/DebtsPage.qml";
const char* const kExternalDebtForm = "qrc:/Korvanta/Receivables/ExternalDebtFormPage.qml";

// Opens the payment dialog by calling its QML function. Parameters without a declared type are
// QVariant to invokeMethod, hence the wrapping, unlike the calls that pass double or QString to
// typed ones. If the page state or the dialog is not found, nothing is called and the page stays
// as it is.
void openDebtPayment(QObject& root)
{
    QObject* state = root.findChild<QObject*>(QStringLiteral("pageState"));
    QObject* dialog = root.findChild<QObject*>(QStringLiteral("paymentDialog"));
    if (state && dialog)
        QMetaObject::invokeMethod(dialog, "ask", Q_ARG(QVariant, QVariant::fromValue(state)), Q_ARG(QVariant, 0));
}

void loadFirstExternalDebt(QObject& root)
{
    const auto& debts = WorkshopController::qmlInstance()->lists().money().externalDebts();
    QObject* form = root.findChild<QObject*>(QStringLiteral("externalDebtForm"));
    // The empty check must come before front(), which is undefined on an empty list; with no
    // external debt the form stays as it opened.
    if (form && !debts.empty())
        QMetaObject::invokeMethod(form, "load", Q_ARG(double, double(debts.front().id.value_or(0))));
}

// The function is called on the root itself, because in this picture the expenses page is the
// root. With no expenses there is nothing to ask about, and no question opens.
void askExpenseDelete(QObject& root)
{
    const auto& expenses = WorkshopController::qmlInstance()->lists().money().expenses();
    if (!expenses.empty())
        QMetaObject::invokeMethod(&root, "confirmDeleteExpense", Q_ARG(QVariant, double(expenses.front().id.value_or(0))));
}
// The installments over the sample workshop, with plans that have money due now and
// payments recorded (added once to the sample's store).
const char* const kInstallmentsPage = "qrc:/Korvanta/Receivables/Installments/InstallmentsPage.qml";

// Prepares the workshop for the installment pictures. Several of them call this over the same
// store, so the rows are written only if they are not there yet, and the lists are loaded again
// after writing.
void installmentsSample(WorkshopController& w)
{
    answered(w);
    SqlConnection& db = AppDatabase::instance().database();
    // The first sample's reference stands for the whole set: if it is found, all three plans are
    // taken as present. Renaming it in the rows below without changing it here would add the plans
    // again at each call.
    if (!db.query(QStringLiteral("SELECT 1 FROM installment_plans WHERE referenceNo = 'INS-SHOT-1'")).empty())
        return;
    // One reading of the clock serves all the rows, and dates are counted back from it, so the
    // plans look equally overdue on whatever day the pictures are taken.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    constexpr qint64 kDay = 86'400'000;
    struct Row
    {
        const char* ref;
        const char* name;
        const char* phone;
        const char* title;
        DebtSourceType type;
        InstallmentCalculationMode mode;
        double base;
        // The whole sum to be paid, interest included: 660000 over a base of 600000 is 10 percent
        // more.
        double principal;
        qint64 months;
        // Days since the first instalment fell due; a negative value lies in the future, so -12
        // means due in twelve days.
        qint64 firstDueDaysAgo;
        // The payments already made, oldest first; an empty list is a plan with nothing paid.
        std::vector<double> paid;
    };
    // Three states of a plan. The first owes 660000 / 6 = 110000 a month and was first due 70 days
    // ago, so with two payments it is behind on the third. The second has paid its one due
    // instalment of 420000 / 3 = 140000. The third has no phone, no payments and nothing due yet.
    const Row rows[] = {
        {"INS-SHOT-1", "سارة محمود", "07701234567", "iPhone 13 Pro", DebtSourceType::Device, InstallmentCalculationMode::Percent,
         600000, 660000, 6, 70, {110000, 110000}},
        {"C-2201, C-2202", "Ahmed Kareem", "07509876543", "Galaxy A54 x2 + Charger", DebtSourceType::RetailProduct,
         InstallmentCalculationMode::Duration, 420000, 420000, 3, 20, {140000}},
        {"INS-SHOT-3", "هه‌ژار عومه‌ر", "", "AirPods Pro", DebtSourceType::RetailProduct, InstallmentCalculationMode::ManualPerAmount,
         250000, 280000, 4, -12, {}},
    };
    for (const Row& r : rows) {
        InstallmentPlanModel plan;
        plan.sourceType = r.type;
        plan.sourceId = 1;
        plan.referenceNo = QString::fromUtf8(r.ref);
        plan.customerName = QString::fromUtf8(r.name);
        plan.customerPhone = QString::fromUtf8(r.phone);
        plan.title = QString::fromUtf8(r.title);
        plan.calculationMode = r.mode;
        plan.baseAmount = r.base;
        plan.principalAmount = r.principal;
        // The interest in money, whatever the mode: 60000, 0 and 30000 for the three rows.
        plan.amountPerBase = r.principal - r.base;
        plan.months = r.months;
        plan.monthlyAmount = roundMoney(r.principal / double(r.months));
        // Both factors are 64-bit, and need to be: 70 days are 6,048,000,000 ms, more than 32 bits
        // hold.
        plan.firstDueAtMs = now - r.firstDueDaysAgo * kDay;
        // Created 30 days before the first due date, which is 100, 50 and 18 days ago for the
        // three rows, so even the plan not yet due was made in the past.
        plan.createdAtMs = plan.firstDueAtMs - 30 * kDay;
        plan.updatedAtMs = plan.createdAtMs;
        // The plan goes in first, because its new id is what ties the payments below to it.
        const qint64 id = AppDatabase::instance().receivables().insertInstallmentPlan(plan);
        qint64 at = plan.createdAtMs;
        for (double amount : r.paid) {
            // Payments follow the creation at steps of 25 days: 75 and 50 days ago for the first
            // plan, 25 days ago for the second. To keep them in the past, 25 times the number of
            // payments must stay below the plan's age in days.
            at += 25 * kDay;
            db.execute(QStringLiteral("INSERT INTO installment_payments (planId, amount, createdAtMs, note, receiptNo) VALUES (?, ?, ?, '', ?)"),
                       {id, amount, at, QStringLiteral("R-%1").arg(at % 9000 + 1000)});
        }
    }
    // The rows were written straight to the store, so the workshop's lists learn of them only
    // through this reload. The early return above skips it, as nothing was written then.
    w.loadData();
}

QObject* installmentsPageState(QObject& root)
{
    return root.findChild<QObject*>(QStringLiteral("pageState"));
}

// Takes the plan from the first card on the page rather than from the store, so the dialogs open
// on the plan that heads the picture. Without a page state, a card or a planId the result is 0.
double firstPlanId(QObject& root)
{
    QObject* state = installmentsPageState(root);
    const QVariantList cards = state ? state->property("cards").toList() : QVariantList();
    return cards.isEmpty() ? 0 : cards.front().toMap().value(QStringLiteral("planId")).toDouble();
}

// Asks for a payment on the plan of the first card. The dialog gets the page state as well as the
// plan's id.
void openInstallmentPayment(QObject& root)
{
    QObject* dialog = root.findChild<QObject*>(QStringLiteral("paymentDialog"));
    if (dialog)
        QMetaObject::invokeMethod(dialog, "ask", Q_ARG(QVariant, QVariant::fromValue(installmentsPageState(root))),
                                  Q_ARG(QVariant, firstPlanId(root)));
}

// Shows the history of the same first card's plan, so the payment and history pictures agree.
void openInstallmentHistory(QObject& root)
{
    if (QObject* sheet = root.findChild<QObject*>(QStringLiteral("historySheet")))
        QMetaObject::invokeMethod(sheet, "showPlan", Q_ARG(QVariant, firstPlanId(root)));
}

// Drives the new plan dialog to one of three pictures. With 1 the products picker stands open with
// some products ticked, with 2 the repairs picker stands open, and with 0 the dialog is filled and
// its products are already applied. If the dialog or one of its state objects is missing, it stops
// at that point.
void openInstallmentDialog(QObject& root, int picker)
{
    QObject* dialog = root.findChild<QObject*>(QStringLiteral("installmentDialog"));
    if (!dialog)
        return;
    QMetaObject::invokeMethod(dialog, "openDialog");
    auto* form = dialog->findChild<QObject*>(QStringLiteral("dialogState"));
    if (!form)
        return;
    // The customer and the selection are objects held in properties of the form. The cast gives
    // null if a property is missing or holds something else, hence the check before either is
    // used.
    QObject* customer = qvariant_cast<QObject*>(form->property("customer"));
    QObject* selection = qvariant_cast<QObject*>(form->property("selection"));
    if (!customer || !selection)
        return;
    const auto& products = WorkshopController::qmlInstance()->lists().retail().retailProducts();
    QVariantMap chosen;
    // Only the repairs picture changes the source, and it leaves the customer and the terms blank;
    // the other two get a customer, a term of 6 and 10 percent.
    if (picker == 2) {
        QMetaObject::invokeMethod(form, "chooseRepairSource", Q_ARG(bool, true));
    } else {
        customer->setProperty("name", QStringLiteral("Ahmed Kareem"));
        customer->setProperty("phone", QStringLiteral("0750 987 6543"));
        form->setProperty("termText", QStringLiteral("6"));
        QMetaObject::invokeMethod(form, "chooseMode", Q_ARG(int, 1));
        form->setProperty("percentText", QStringLiteral("10"));
    }
    if (picker == 1) {
        // Starts as false so that a call that fails counts as not opened. The popup is shown only
        // if the selection agreed to open and the popup object was found.
        bool opened = false;
        QMetaObject::invokeMethod(selection, "openProductsPicker", Q_RETURN_ARG(bool, opened));
        if (QObject* p = root.findChild<QObject*>(QStringLiteral("productsPicker")); p && opened) {
            QObject* state = qvariant_cast<QObject*>(selection->property("productsPicker"));
            // Steps by two below four, so it looks only at the first and third products and ticks
            // those with an id, a price and stock. At most two are ticked, and the picture can
            // show ticked and unticked rows together.
            for (std::size_t i = 0; state && i < products.size() && i < 4; i += 2)
                if (products[i].id && products[i].sellPrice > 0 && products[i].quantity > 0)
                    QMetaObject::invokeMethod(state, "toggle", Q_ARG(double, double(*products[i].id)));
            QMetaObject::invokeMethod(p, "openPicker");
        }
    } else if (picker == 2) {
        bool opened = false;
        QMetaObject::invokeMethod(selection, "openRepairsPicker", Q_RETURN_ARG(bool, opened));
        if (QObject* p = root.findChild<QObject*>(QStringLiteral("repairsPicker")); p && opened)
            QMetaObject::invokeMethod(p, "openPicker");
    } else {
        // Here the popup is never shown: the picker's state is filled directly and then applied,
        // so the picture has the dialog with its products chosen.
        QObject* state = qvariant_cast<QObject*>(selection->property("productsPicker"));
        bool opened = false;
        QMetaObject::invokeMethod(selection, "openProductsPicker", Q_RETURN_ARG(bool, opened));
        int taken = 0;
        for (const RetailProductModel& product : products) {
            // Passes over products without an id, a price or stock, and everything after the
            // second one taken.
            if (!state || !product.id || product.sellPrice <= 0 || product.quantity <= 0 || taken == 2)
                continue;
            // The quantity is the running number plus one, so the first product taken gets 1 and
            // the second 2, which gives the dialog lines with different quantities.
            QMetaObject::invokeMethod(state, "setQuantity", Q_ARG(double, double(*product.id)), Q_ARG(double, double(taken + 1)));
            ++taken;
        }
        QMetaObject::invokeMethod(selection, "applyProductsPicker");
    }
}
// The sample workshop's first customer, who has a collection receipt, a sale and open tickets.
void showFirstCustomer(QObject& root)
{
    const WorkshopController* w = WorkshopController::qmlInstance();
    if (!w)
        return;
    // Found by phone rather than by position, so the same customer appears however the list is
    // sorted. If nobody has that number, the page's properties stay untouched.
    for (const CustomerModel& c : w->lists().tickets().customers()) {
        if (c.phone == QStringLiteral("07701234501")) {
            root.setProperty("customerName", c.name);
            root.setProperty("customerId", double(c.id.value_or(0)));
            root.setProperty("customerPhone", c.phone);
            return;
        }
    }
}

// Fills the form with fixed values and without a lookup; the phone is the same one
// showFirstCustomer() searches for.
void fillCustomerForm(QObject& root)
{
    if (QObject* form = root.findChild<QObject*>(QStringLiteral("customerForm")))
        QMetaObject::invokeMethod(form, "loadCustomer", Q_ARG(QString, QStringLiteral("أحمد كريم")),
                                  Q_ARG(QString, QStringLiteral("07701234501")));
}

void manualCollection(QObject& root)
{
    // The customer is set first, since the sheet has to know whose debts it divides before a
    // method is chosen and amounts are suggested. The picture then shows the sheet as submit
    // leaves it.
    showFirstCustomer(root);
    if (QObject* sheet = root.findChild<QObject*>(QStringLiteral("sheetState"))) {
        sheet->setProperty("method", 1);
        QMetaObject::invokeMethod(sheet, "suggestEqual");
        QMetaObject::invokeMethod(sheet, "submit");
    }
}

const char* const kCustomerDetails = "qrc:/Korvanta/Receivables/CustomerDetailsPage.qml";
const char* const kCustomerForm = "qrc:/Korvanta/Receivables/CustomerFormPage.qml";
const char* const kCustomerCollection = "qrc:/Korvanta/Receivables/CustomerCollectionSheet.qml";

} // namespace

// The table of pictures, filled by position: a name, the page, the preparation of the workshop,
// the widths, and last, where given, a step run on the loaded root. The pane rows have no page
// address and bring a line of QML that embeds the page instead. The rows named Empty pass false
// where the others pass true, and the empty installments use the plain preparation, so no sample
// plans are added for them.
std::vector<ShotPage> receivablesShots()
{
    return {
    // The customers over the sample workshop: the section, one customer, the form, the sheet.
    {"CustomersSection", kRoot, [](WorkshopController& w) { answered(w); w.status().setShellIndex(2); }, {1000, 1366, 1920}, 300, true},
    {"CustomerDetails", kCustomerDetails, answered, {1000, 1366}, 300, true, nullptr, 1900, showFirstCustomer},
    {"CustomerForm", kCustomerForm, answered, {1000, 1366}, 300, true, nullptr, 0, fillCustomerForm},
    {"CustomerCollection", kCustomerCollection, answered, {1366}, 300, true, nullptr, 1000, showFirstCustomer},
    {"CustomerCollectionManual", kCustomerCollection, answered, {1366}, 300, true, nullptr, 1100, manualCollection},
    // The debts over the sample workshop: the page of its own, the shell's pane, a tab with
    // nothing in it, the payment dialog, the reminder sheet and the external debt form.
    {"Debts", kDebtsPage, answered, {1000, 1366}, 300, true},
    {"DebtsNarrow", kDebtsPage, answered, {520}, 300, true},
    {"DebtsPane", nullptr, answered, {1366}, 300, true, "DebtsPage { anchors.fill: parent; embedded: true }"},
    {"DebtsEmpty", kDebtsPage, answered, {1366}, 300, false},
    {"DebtsPayment", kDebtsPage, answered, {1366}, 300, true, nullptr, 0, openDebtPayment},
    {"DebtsReminders", kDebtsPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { if (QObject* s = root.findChild<QObject*>(QStringLiteral("reminderSheet"))) QMetaObject::invokeMethod(s, "open"); }},
    {"ExternalDebtFormNew", kExternalDebtForm, answered, {1366}, 300, true, nullptr, 1000},
    {"ExternalDebtFormEdit", kExternalDebtForm, answered, {1366}, 300, true, nullptr, 1000, loadFirstExternalDebt},
    // The installments over the sample workshop: the page of its own, the shell's pane, the
    // empty page, the payment dialog, the history sheet, the reminders, the new plan dialog
    // and its two pickers.
    {"Installments", kInstallmentsPage, installmentsSample, {1000, 1366}, 300, true},
    {"InstallmentsPane", nullptr, installmentsSample, {1366}, 300, true, "InstallmentsPage { anchors.fill: parent; embedded: true }"},
    {"InstallmentsEmpty", kInstallmentsPage, answered, {1366}, 300, false},
    {"InstallmentsPayment", kInstallmentsPage, installmentsSample, {1366}, 300, true, nullptr, 0, openInstallmentPayment},
    {"InstallmentsHistory", kInstallmentsPage, installmentsSample, {1366}, 300, true, nullptr, 0, openInstallmentHistory},
    {"InstallmentsReminders", kInstallmentsPage, installmentsSample, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { if (QObject* s = root.findChild<QObject*>(QStringLiteral("reminderSheet"))) QMetaObject::invokeMethod(s, "open"); }},
    {"InstallmentDialog", kInstallmentsPage, installmentsSample, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openInstallmentDialog(root, 0); }},
    {"InstallmentProductsPicker", kInstallmentsPage, installmentsSample, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openInstallmentDialog(root, 1); }},
    {"InstallmentRepairsPicker", kInstallmentsPage, installmentsSample, {1366}, 400, true, nullptr, 1000,
     [](QObject& root) { openInstallmentDialog(root, 2); }},
    // The expenses over the sample workshop: the page of its own, the shell's pane, the
    // categories manager, the forms and the delete question.
    {"Expenses", kExpensesPage, answered, {1000, 1366}, 300, true},
    {"ExpensesPane", nullptr, answered, {1366}, 300, true, "ExpensesPage { anchors.fill: parent; embedded: true }"},
    {"ExpensesEmpty", kExpensesPage, answered, {1366}, 300, false},
    {"ExpensesManager", kExpensesPage, answered, {1366}, 300, true, nullptr, 0,
     [](QObject& root) { QMetaObject::invokeMethod(&root, "openCategoriesManager"); }},
    {"ExpensesDelete", kExpensesPage, answered, {1366}, 300, true, nullptr, 0, askExpenseDelete},
    {"ExpenseFormNew", kExpenseForm, answered, {1366}, 300, true, nullptr, 1000},
    {"ExpenseFormEdit", kExpenseForm, answered, {1366}, 300, true, nullptr, 1000, loadMonthlyExpense},
    {"ExpenseFormDatePicker", kExpenseForm, answered, {1366}, 300, true, nullptr, 1000,
     [](QObject& root) {
         // The expense is loaded before the picker opens, so the form behind the picker is filled.
         // The day goes over as ISO text, such as 2024-03-05, and is today's, so this picture
         // changes with the date.
         loadMonthlyExpense(root);
         if (QObject* picker = root.findChild<QObject*>(QStringLiteral("datePicker")))
             QMetaObject::invokeMethod(picker, "openOn", Q_ARG(QVariant, QDate::currentDate().toString(Qt::ISODate)));
     }},
    {"ExpenseCategoryForm", "qrc:/Korvanta/Receivables/ExpenseCategoryFormPage.qml", answered, {1366}, 300, true},
    };
}
