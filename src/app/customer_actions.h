#pragma once

class CustomerOperations;
class ReportPrinting;
class TicketOperations;
class UrlOpener;

// The Customers section's page and the add-customer form for the shell, the call button's
// link opener, the photos of deleted tickets (tickets) and the customer prints (printing).
// `reports` may be null (the screenshot tool): the prints then say they are not available.
void registerCustomerActions(CustomerOperations& customers, TicketOperations& tickets, ReportPrinting* reports,
                             UrlOpener& opener);
