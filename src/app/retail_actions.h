#pragma once

class ReceiptPrinting;
class RetailOperations;
class ScanFeedback;

// The cashier's links to the features above it: the sale receipt (printing), the beep freed
// at the controller's close, and the page the Cashier section shows.
void registerRetailActions(RetailOperations& operations, ScanFeedback& feedback, ReceiptPrinting* receipts);
