#pragma once

class InventoryOperations;
class StockPrinting;
class WorkshopController;

// The counter's prints handed to the features that ask for them: the spare parts' barcode
// labels and part-sale receipts (inventory) and the shelf-location labels (the controller's
// hook the locations pages call).
void installStockPrintHooks(WorkshopController& workshop, StockPrinting& prints, InventoryOperations& inventory);
