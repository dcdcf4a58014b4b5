/*
 * Wires the receivables into the application in three steps over one AppContext. The first adds
 * the Sorani texts; the second makes the operation objects and registers them, some under narrow
 * interfaces; the third looks them up again, hands them the services of other modules and adds the
 * shell's entries. The third step dereferences what the second published, so the order matters.
 * Badges and figures are closures over the debts and the workshop: they compute when read, and
 * both objects must outlive the shell entries that hold them.
 */
#include "receivables/receivables_module.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "modularity/published_figure_names.h"
#include "printing/receivable_prints.h"
#include "printing/stock_prints.h"
#include "receivables/customer_operations.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "receivables/expense_operations.h"
#include "receivables/installments/installment_operations.h"
#include "receivables/rules/customer_calls.h"
#include "receivables/rules/customer_figures_source.h"
#include "receivables/rules/receivables_figures.h"
#include "receivables/receivables_sorani.h"
#include "retail/retail_operations.h"
#include "tickets/ticket_operations.h"
#include "tickets/ticket_photos.h"
#include "whatsapp/messages/reminder_texts.h"
#include "whatsapp/messages/whatsapp_link.h"
#include "whatsapp/messages/whatsapp_service.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace {

// Each of these three pages is used twice below, for the embedded pane and for the entry that
// pushes the page on its own, so one constant keeps the two on the same QML.
const QString kExpensesPage = QStringLiteral("qrc:/Korvanta/Receivables/ExpensesPage.qml");
const QString kDebtsPage = QStringLiteral("qrc:/Korvanta/Receivables/DebtsPage.qml");
const QString kInstallmentsPage = QStringLiteral("qrc:/Korvanta/Receivables/Installments/InstallmentsPage.qml");

// The ticket pages call the customer (and the technician) through the customers' own road.
class CustomerPhoneCalls final : public CustomerCalls
{
public:
    explicit CustomerPhoneCalls(CustomerOperations& customers) : m_customers(customers) {}
    void call(const QString& phone) override { m_customers.callCustomer(phone); }

private:
    // Held by reference and not owned: the customers must outlive this adapter, which provide()
    // makes right after them.
    CustomerOperations& m_customers;
};

// The customers' figures of the last reload for the all-customers report.
class KeptCustomerFigures final : public CustomerFiguresSource
{
public:
    explicit KeptCustomerFigures(const CustomerOperations& customers) : m_customers(customers) {}
    // Hands on the index kept by the customers by reference, with no copy and no computing here,
    // so a caller sees whatever index they hold at that moment.
    const CustomerFiguresIndex& cardFigures() const override { return m_customers.cardFigures(); }

private:
    const CustomerOperations& m_customers;
};

// Gives the customers their helpers from other modules. The lookups answer with pointers that can
// be null when nobody registered the type, and the setters get them as they come.
void installCustomers(AppContext& context, CustomerOperations& customers)
{
    customers.setUrlOpener(context.platform().urlOpener);
    customers.setWhatsapp(context.find<WhatsappService>());
    customers.setTicketPhotos(context.find<TicketPhotos>());
    customers.setPrints(context.find<ReceivablePrints>());
    // The tickets are the one helper dereferenced here, to take the address of their events, so
    // they alone need a null check before use.
    TicketOperations* tickets = context.find<TicketOperations>();
    if (tickets)
        customers.setTicketEvents(&tickets->events());
    context.addShellSection(QStringLiteral("customersSection"), QStringLiteral("qrc:/Korvanta/Receivables/CustomersPage.qml"));
    // Registers the form under the AddCustomer action, which is what the New Customer entry in
    // shellPanes() triggers; that entry gets no page of its own.
    context.addShellPage(ShellAction::AddCustomer, QStringLiteral("qrc:/Korvanta/Receivables/CustomerFormPage.qml"));
}

using TicketPayments = OwnerPaymentRecorder<TicketOperations, DeviceModel, &TicketOperations::addPayment>;
using InstallmentPayments =
    OwnerPaymentRecorder<InstallmentOperations, InstallmentPlanModel, &InstallmentOperations::addInstallmentPayment>;

// Connects the debts to payments, printing and messages, publishes their figures and starts the
// reminders' checks. It belongs in the connect step, because it looks up recorders that modules
// register while providing, this one's installment recorder among them.
void installDebts(AppContext& context, DebtOperations& debts, DebtReminders& reminders)
{
    // The tickets sit below the debts and know nothing of them: their payments are taken
    // through a recorder made here. The sales above provide their own.
    DebtOperations::PaymentRecorders recorders;
    // The recorder wraps a reference to the tickets, so it is made only when they exist; otherwise
    // the field keeps its default.
    if (TicketOperations* tickets = context.find<TicketOperations>())
        recorders.tickets = &context.make<TicketPayments>(*tickets);
    recorders.partSales = context.find<PartSalePaymentRecorder>();
    recorders.retailSales = context.find<RetailSalePaymentRecorder>();
    // This finds the InstallmentPayments adapter that provide() registered, so a payment taken
    // from the debts list goes through InstallmentOperations::addInstallmentPayment.
    recorders.installments = context.find<InstallmentPaymentRecorder>();
    debts.setPaymentRecorders(recorders);
    debts.setReceiptPrints(context.find<SaleReceiptPrints>());
    debts.messaging().setService(context.find<WhatsappService>());
    // Kept in a variable because it is used twice: as the messaging's link and as the sender of a
    // signal, which must not be null. The connection goes from signal to signal, so a change of
    // the connection is announced again as the reminders' own statusChanged.
    const WhatsappLink* link = context.find<WhatsappLink>();
    debts.messaging().setLink(link);
    if (link)
        QObject::connect(link, &WhatsappLink::connectionChanged, &reminders, &DebtReminders::statusChanged);
    debts.messaging().setTexts(context.find<ReminderTexts>());
    publishDebtFigures(context, debts);
    reminders.monthly()->installMonthlyChecks();
    // The start-up's reload leaves the debts list to its first read (the first screen shows
    // its count and total alone); it is built once that screen is up, so that the first
    // payment or sale after start-up follows a built list rather than building it.
    context.keep(context.workshop().hooks().deferredStartup.subscribe(QStringLiteral("buildDebtsList"), [&debts]() -> QCoro::Task<void> {
        // A sleep of zero still suspends the coroutine and gives the event loop a turn, so the
        // build does not run inside the hook's own call. After resuming, debts is reached through
        // the lambda's capture, so the lambda must stay alive across the wait; the context keeps
        // the subscription that holds it.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        debts.buildDeferred();
    }));
}

// The installments borrow the debts' messaging object instead of having one of their own, so the
// service, link and texts set in installDebts() serve both. It is passed as a pointer into the
// debts, which must therefore live as long as the installments use it.
void installInstallments(AppContext& context, InstallmentOperations& installments, DebtOperations& debts)
{
    installments.setMessaging(&debts.messaging());
    installments.setPrints(context.find<ReceivablePrints>());
}

// Builds an entry that is no pane: it carries an action's name and the page to push. Order, group,
// badge and places are left at their defaults. The key, icon and accent are read as Latin-1, so
// they must stay plain ASCII, while the title may be Arabic.
ShellEntry pushedPage(const char* key, ShellText title, const char* icon, const char* accent,
                      ShellAction::Action action, const QString& page)
{
    ShellEntry entry;
    entry.key = QString::fromLatin1(key);
    entry.title = std::move(title);
    entry.icon = QString::fromLatin1(icon);
    entry.accent = QColor(QLatin1String(accent));
    entry.isPane = false;
    entry.action = ShellAction::name(action);
    entry.page = page;
    return entry;
}

// The badges of the debts, installments and expenses, over their lists; the debts' count is
// the ledger's, built again after the reload that changed it.
ReceivablesModule::BadgeCounts badgeCounts(WorkshopController& workshop, DebtOperations& debts)
{
    const auto afterReloadOf = [](std::vector<RecordListModel*> lists) {
        // The lists are captured by value because the vector is a parameter that is gone by the
        // time the shell calls this. Each list is connected to the same callback, with the
        // receiver as context, so the connections end with the receiver. When two lists both
        // signal in one reload, the callback runs twice.
        return [lists](QObject* receiver, const std::function<void()>& changed) {
            for (RecordListModel* list : lists)
                QObject::connect(list, &RecordListModel::contentChanged, receiver, changed);
        };
    };
    // The values fill BadgeCounts by position: debts, installments, expenses, each a count
    // followed by its signals. The three counts share one type, so a swapped pair would still
    // compile and show the wrong number.
    return {[&debts] { return qint64(debts.debtsCount()); },
            [&debts](QObject* receiver, const std::function<void()>& changed) {
                QObject::connect(&debts, &DebtOperations::debtsChanged, receiver, changed);
            },
            [&workshop] {
                // Counted anew at each read. The payments go in beside the plans, so a new payment
                // can change the result without any plan changing; that is why both models are
                // followed below.
                return qint64(::activeInstallmentPlanCount(workshop.lists().money().installmentPlans(), workshop.lists().money().installmentPayments(),
                                                           [](double amount) { return ::roundMoney(amount); }));
            },
            afterReloadOf({workshop.lists().money().installmentPlansModel(), workshop.lists().money().installmentPaymentsModel()}),
            [&workshop] { return qint64(::activeExpenseCount(workshop.lists().money().expenses())); },
            afterReloadOf({workshop.lists().money().expensesModel()})};
}

} // namespace

void ReceivablesModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(receivablesSoraniEntries());
}

// Makes the objects and registers them for lookup, in order of dependence: the customers before
// their two adapters, the debts before the reminders that take them, the installments before their
// recorder. Nothing from other modules is looked up here; that waits for connect().
void ReceivablesModule::provide(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    context.publish(context.make<ExpenseOperations>(workshop));
    CustomerOperations& customers = context.make<CustomerOperations>(workshop);
    context.publish(customers);
    // The customers are published under their own type and also, through small adapters, under two
    // interfaces, so that a user of either interface needs to know nothing of CustomerOperations.
    context.provide<CustomerCalls>(context.make<CustomerPhoneCalls>(customers));
    context.provide<CustomerFiguresSource>(context.make<KeptCustomerFigures>(customers));
    DebtOperations& debts = context.make<DebtOperations>(workshop);
    context.publish(debts);
    context.publish(context.make<DebtReminders>(workshop, debts));
    InstallmentOperations& installments = context.make<InstallmentOperations>(workshop);
    context.publish(installments);
    // InstallmentOperations serves as the history text itself, while the payment recorder needs an
    // adapter that binds its payment method to the interface.
    context.provide<InstallmentHistoryText>(installments);
    context.provide<InstallmentPaymentRecorder>(context.make<InstallmentPayments>(installments));
}

// The lookups of this module's own types are dereferenced unchecked, which holds only because
// provide() has published all four before.
void ReceivablesModule::connect(AppContext& context)
{
    DebtOperations& debts = *context.find<DebtOperations>();
    installCustomers(context, *context.find<CustomerOperations>());
    installDebts(context, debts, *context.find<DebtReminders>());
    installInstallments(context, *context.find<InstallmentOperations>(), debts);
    addShellEntries(context, badgeCounts(context.workshop(), debts));
}

std::vector<ShellEntry> ReceivablesModule::shellPanes(const BadgeCounts& counts)
{
    // Fills what the three panes have in common, the "operations" group above all. Without atHome
    // the entry has a place in the group alone, as with the debts; installments and expenses pass
    // a second place for the home canvas.
    const auto pane = [](const char* key, ShellText title, const char* icon, const char* accent, int order,
                         ShellFollow follow, ShellEntryPlace inGroup, std::optional<ShellEntryPlace> atHome = std::nullopt) {
        ShellEntry entry;
        entry.key = QString::fromLatin1(key);
        entry.order = order;
        entry.title = std::move(title);
        entry.icon = QString::fromLatin1(icon);
        entry.accent = QColor(QLatin1String(accent));
        entry.group = QStringLiteral("operations");
        entry.inGroup = std::move(inGroup);
        entry.atHome = std::move(atHome);
        entry.follow = std::move(follow);
        return entry;
    };
    const auto place = [](ShellText subtitle, BadgeRule badge, int order = 1000) {
        return ShellEntryPlace{{}, std::move(subtitle), std::move(badge), order};
    };
    using ShellBadges::capped;
    using ShellBadges::uncapped;
    std::vector<ShellEntry> panes;
    // The debts' figure is the ledger's; until the ledger publishes it the badge stays off
    // rather than claiming zero.
    panes.push_back(pane("debts", {QStringLiteral("الديون"), QStringLiteral("Debts")}, "hand-coins", "#EF4444", 10,
                         counts.debtsFollow,
                         place({QStringLiteral("بيع آجل ومتأخرات العملاء"), QStringLiteral("Credit sales and balances")},
                               capped(counts.debtEntries))));
    // One count feeds two badges: capped inside the group and uncapped on the home canvas.
    panes.push_back(pane("installments", {QStringLiteral("التقسيط"), QStringLiteral("Installments")}, "calendar", "#059669",
                         20, counts.installmentsFollow,
                         place({QStringLiteral("خطط دفع شهرية مستقلة"), QStringLiteral("Separate monthly payment plans")},
                               capped(counts.activeInstallmentPlans)),
                         place({QStringLiteral("دفعات شهرية"), QStringLiteral("Monthly plans")},
                               uncapped(counts.activeInstallmentPlans), 8)));
    panes.push_back(pane("expenses", {QStringLiteral("المصاريف"), QStringLiteral("Expenses")}, "wallet", "#F59E0B", 30,
                         counts.expensesFollow,
                         place({QStringLiteral("أقسام وتكاليف تخصم من الربح"),
                                QStringLiteral("Categories and costs deducted from profit")},
                               capped(counts.activeExpenses)),
                         place({QStringLiteral("خصم الأرباح"), QStringLiteral("Profit deductions")},
                               uncapped(counts.activeExpenses), 9)));
    // The customer form, the page of kAddCustomer.
    panes.push_back(ShellEntries::action(220, "newCustomer", ShellAction::AddCustomer,
                                         {QStringLiteral("عميل جديد"), QStringLiteral("New Customer")}, "users", "#0891B2", "",
                                         std::nullopt,
                                         ShellEntries::place({QStringLiteral("إضافة بيانات عميل"), QStringLiteral("Add customer")},
                                                             {}, 2)));
    return panes;
}

void ReceivablesModule::addShellEntries(AppContext& context, const BadgeCounts& counts)
{
    const QHash<QString, QString> pages{{QStringLiteral("debts"), kDebtsPage},
                                        {QStringLiteral("installments"), kInstallmentsPage},
                                        {QStringLiteral("expenses"), kExpensesPage}};
    for (ShellEntry pane : shellPanes(counts)) {
        // Matched by key, so a key changed in shellPanes() must change here too. A key not in the
        // table gives an empty page, as for "newCustomer", whose form is registered under its
        // action instead.
        pane.page = pages.value(pane.key);
        context.addShellEntry(std::move(pane));
    }
    // The expenses pane shows the expenses page embedded; Ctrl+E and the overflow menu push it
    // as a page of its own through the expenses action.
    context.addShellEntry(pushedPage("openExpensesPage", {QStringLiteral("المصاريف"), QStringLiteral("Expenses")}, "wallet",
                                     "#F59E0B", ShellAction::OpenExpenses, kExpensesPage));
    // The debts pane shows the debts page embedded; Ctrl+8, the overflow menu and the quick
    // control push it as a page of its own.
    context.addShellEntry(pushedPage("openDebtsPage", {QStringLiteral("الديون"), QStringLiteral("Debts")}, "hand-coins",
                                     "#EF4444", ShellAction::OpenDebts, kDebtsPage));
    // The installments pane shows the installments page embedded; the installments action
    // pushes it as a page of its own, with its title bar and reminders bell.
    context.addShellEntry(pushedPage("openInstallmentsPage", {QStringLiteral("التقسيط"), QStringLiteral("Installments")},
                                     "calendar", "#059669", ShellAction::OpenInstallments, kInstallmentsPage));
}

// The figures are published as functions, not values, so each read asks the debts afresh.
void publishDebtFigures(AppContext& context, DebtOperations& debts)
{
    context.publishFigure(PublishedFigureNames::kDebtEntryCount, [&debts] { return double(debts.debtsCount()); });
    context.publishFigure(PublishedFigureNames::kTotalDebtAmount, [&debts] { return debts.totalDebtAmount(); });
    // Sent after both figures are registered, so whoever reads them again on this signal finds the
    // two in place.
    Q_EMIT context.workshop().receivablesFiguresChanged();
}
