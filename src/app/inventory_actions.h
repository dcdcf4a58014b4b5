#pragma once

class InventoryOperations;

// Hands the spare parts' work to the controller's hooks and the shell's actions: the stock
// codes filled after each reload, the spare-parts page the device form opens, the part form
// of the shell's plus button and Ctrl+I, the credit payment of a part sale the debts page
// records, and the shell actions the spare parts raise.
void registerInventoryActions(InventoryOperations& operations);
