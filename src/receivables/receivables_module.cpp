#include "receivables/receivables_module.h"

#include "core/money_format.h"
#include "core/workshop_controller.h"
#include "modularity/published_figure_names.h"
#include "printing/receivable_prints.h"
#include "printing/report_printing.h"
#include "printing/stock_prints.h"
#include "receivables/customer_operations.h"
#include "receivables/debt_operations.h"
#include "receivables/debt_reminders.h"
#include "receivables/expense_operations.h"
#include "receivables/installments/installment_operations.h"
#include "receivables/rules/receivables_figures.h"
#include "receivables/receivables_sorani.h"
#include "retail/retail_operations.h"
#include "tickets/ticket_operations.h"
#include "tickets/ticket_photos.h"
#include "whatsapp/messages/whatsapp_service.h"
#include "whatsapp/reminder_texts.h"

#include "shell/app_ui/badges.h"

namespace {

const QString kExpensesPage = QStringLiteral("qrc:/Korvanta/Receivables/ExpensesPage.qml");
const QString kDebtsPage = QStringLiteral("qrc:/Korvanta/Receivables/DebtsPage.qml");
const QString kInstallmentsPage = QStringLiteral("qrc:/Korvanta/Receivables/InstallmentsPage.qml");

void installCustomers(AppContext& context, CustomerOperations& customers)
{
    customers.setUrlOpener(context.platform().urlOpener);
    customers.whatsapp = context.find<WhatsappService>();
    customers.setTicketPhotos(context.find<TicketPhotos>());
    customers.setPrints(context.find<ReceivablePrints>());
    TicketOperations* tickets = context.find<TicketOperations>();
    if (tickets) {
        customers.ticketEvents = &tickets->events();
        // The ticket pages call the customer through the same road.
        if (!tickets->actions().callCustomer)
            tickets->actions().callCustomer = [&customers](const QString& phone) { customers.callCustomer(phone); };
    }
    context.addShellSection(QStringLiteral("customersSection"), QStringLiteral("qrc:/Korvanta/Receivables/CustomersPage.qml"));
    context.addShellPage(ShellActions::kAddCustomer, QStringLiteral("qrc:/Korvanta/Receivables/CustomerFormPage.qml"));
}

using TicketPayments = OwnerPaymentRecorder<TicketOperations, DeviceModel, &TicketOperations::addPayment>;
using InstallmentPayments =
    OwnerPaymentRecorder<InstallmentOperations, InstallmentPlanModel, &InstallmentOperations::addInstallmentPayment>;

void installDebts(AppContext& context, DebtOperations& debts, DebtReminders& reminders)
{
    // The tickets sit below the debts and know nothing of them: their payments are taken
    // through a recorder made here. The sales above provide their own.
    DebtOperations::PaymentRecorders recorders;
    if (TicketOperations* tickets = context.find<TicketOperations>())
        recorders.tickets = &context.make<TicketPayments>(*tickets);
    recorders.partSales = context.find<PartSalePaymentRecorder>();
    recorders.retailSales = context.find<RetailSalePaymentRecorder>();
    recorders.installments = context.find<InstallmentPaymentRecorder>();
    debts.setPaymentRecorders(recorders);
    debts.setReceiptPrints(context.find<SaleReceiptPrints>());
    debts.messaging().setService(context.find<WhatsappService>());
    debts.messaging().setTexts(context.find<ReminderTexts>());
    publishDebtFigures(context, debts);
    reminders.installMonthlyChecks();
}

void installInstallments(AppContext& context, InstallmentOperations& installments, DebtOperations& debts)
{
    installments.setMessaging(&debts.messaging());
    installments.setPrints(context.find<ReceivablePrints>());
    if (ReportPrinting* reports = context.find<ReportPrinting>())
        installments.installReportHook(reports->texts());
}

ShellEntry pushedPage(const char* key, ShellText title, const char* icon, const char* accent, const QString& action,
                      const QString& page)
{
    ShellEntry entry;
    entry.key = QString::fromLatin1(key);
    entry.title = std::move(title);
    entry.icon = QString::fromLatin1(icon);
    entry.accent = QColor(QLatin1String(accent));
    entry.isPane = false;
    entry.action = action;
    entry.page = page;
    return entry;
}

// The badges of the debts, installments and expenses, over their lists; the debts' count is
// the ledger's, built again after the reload that changed it.
void addBadges(AppContext& context, DebtOperations& debts)
{
    WorkshopController& workshop = context.workshop();
    context.addBadgeSource(QStringLiteral("receivables"),
                           {[&workshop, &debts](BadgeFigures& f) {
                                f.debtEntryCount = qint64(debts.debtsCount());
                                f.activeExpenseCount = ::activeExpenseCount(workshop.expenses());
                                f.activeInstallmentPlanCount =
                                    ::activeInstallmentPlanCount(workshop.installmentPlans(), workshop.installmentPayments(),
                                                                 [](double amount) { return ::roundMoney(amount); });
                            },
                            [&workshop, &debts](QObject* receiver, const std::function<void()>& changed) {
                                QObject::connect(&debts, &DebtOperations::debtsChanged, receiver, changed);
                                for (RecordListModel* list : {workshop.expensesModel(), workshop.installmentPlansModel(),
                                                              workshop.installmentPaymentsModel()})
                                    QObject::connect(list, &RecordListModel::contentChanged, receiver, changed);
                            }});
}

} // namespace

void ReceivablesModule::prepare(AppContext& context)
{
    context.addSoraniDictionary(receivablesSoraniEntries());
}

void ReceivablesModule::provide(AppContext& context)
{
    WorkshopController& workshop = context.workshop();
    context.publish(context.make<ExpenseOperations>(workshop));
    context.publish(context.make<CustomerOperations>(workshop));
    DebtOperations& debts = context.make<DebtOperations>(workshop);
    context.publish(debts);
    context.publish(context.make<DebtReminders>(workshop, debts));
    InstallmentOperations& installments = context.make<InstallmentOperations>(workshop);
    context.publish(installments);
    context.provide<InstallmentPaymentRecorder>(context.make<InstallmentPayments>(installments));
}

void ReceivablesModule::connect(AppContext& context)
{
    DebtOperations& debts = *context.find<DebtOperations>();
    installCustomers(context, *context.find<CustomerOperations>());
    installDebts(context, debts, *context.find<DebtReminders>());
    installInstallments(context, *context.find<InstallmentOperations>(), debts);
    addBadges(context, debts);
    addShellEntries(context);
}

std::vector<ShellEntry> ReceivablesModule::shellPanes()
{
    const auto pane = [](const char* key, ShellText title, const char* icon, const char* accent, int order,
                         ShellEntryPlace inGroup, std::optional<ShellEntryPlace> atHome = std::nullopt) {
        ShellEntry entry;
        entry.key = QString::fromLatin1(key);
        entry.order = order;
        entry.title = std::move(title);
        entry.icon = QString::fromLatin1(icon);
        entry.accent = QColor(QLatin1String(accent));
        entry.group = QStringLiteral("operations");
        entry.inGroup = std::move(inGroup);
        entry.atHome = std::move(atHome);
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
                         place({QStringLiteral("بيع آجل ومتأخرات العملاء"), QStringLiteral("Credit sales and balances")},
                               [](const BadgeFigures& f, const ShellTranslate&) {
                                   return f.debtEntryCount ? Badges::countBadge(*f.debtEntryCount) : QString();
                               })));
    panes.push_back(pane("installments", {QStringLiteral("التقسيط"), QStringLiteral("Installments")}, "calendar", "#059669",
                         20,
                         place({QStringLiteral("خطط دفع شهرية مستقلة"), QStringLiteral("Separate monthly payment plans")},
                               capped(&BadgeFigures::activeInstallmentPlanCount)),
                         place({QStringLiteral("دفعات شهرية"), QStringLiteral("Monthly plans")},
                               uncapped(&BadgeFigures::activeInstallmentPlanCount), 8)));
    panes.push_back(pane("expenses", {QStringLiteral("المصاريف"), QStringLiteral("Expenses")}, "wallet", "#F59E0B", 30,
                         place({QStringLiteral("أقسام وتكاليف تخصم من الربح"),
                                QStringLiteral("Categories and costs deducted from profit")},
                               capped(&BadgeFigures::activeExpenseCount)),
                         place({QStringLiteral("خصم الأرباح"), QStringLiteral("Profit deductions")},
                               uncapped(&BadgeFigures::activeExpenseCount), 9)));
    return panes;
}

void ReceivablesModule::addShellEntries(AppContext& context)
{
    const QHash<QString, QString> pages{{QStringLiteral("debts"), kDebtsPage},
                                        {QStringLiteral("installments"), kInstallmentsPage},
                                        {QStringLiteral("expenses"), kExpensesPage}};
    for (ShellEntry pane : shellPanes()) {
        pane.page = pages.value(pane.key);
        context.addShellEntry(std::move(pane));
    }
    // The expenses pane shows the expenses page embedded; Ctrl+E and the overflow menu push it
    // as a page of its own through the expenses action.
    context.addShellEntry(pushedPage("openExpensesPage", {QStringLiteral("المصاريف"), QStringLiteral("Expenses")}, "wallet",
                                     "#F59E0B", ShellActions::kOpenExpenses, kExpensesPage));
    // The debts pane shows the debts page embedded; Ctrl+8, the overflow menu and the quick
    // control push it as a page of its own.
    context.addShellEntry(pushedPage("openDebtsPage", {QStringLiteral("الديون"), QStringLiteral("Debts")}, "hand-coins",
                                     "#EF4444", ShellActions::kOpenDebts, kDebtsPage));
    // The installments pane shows the installments page embedded; the installments action
    // pushes it as a page of its own, with its title bar and reminders bell.
    context.addShellEntry(pushedPage("openInstallmentsPage", {QStringLiteral("التقسيط"), QStringLiteral("Installments")},
                                     "calendar", "#059669", ShellActions::kOpenInstallments, kInstallmentsPage));
}

void publishDebtFigures(AppContext& context, DebtOperations& debts)
{
    context.publishFigure(PublishedFigureNames::kDebtEntryCount, [&debts] { return double(debts.debtsCount()); });
    context.publishFigure(PublishedFigureNames::kTotalDebtAmount, [&debts] { return debts.totalDebtAmount(); });
    Q_EMIT context.workshop().receivablesFiguresChanged();
}
