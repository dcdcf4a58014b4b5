#pragma once

class DebtOperations;
class InstallmentOperations;
class ReportPrinting;

// Gives the installment plans the WhatsApp side shared with the debts, the history print and
// the history text the printing asks for.
void registerInstallmentActions(InstallmentOperations& installments, DebtOperations& debts, ReportPrinting* reports);
