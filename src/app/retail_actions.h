#pragma once

class RetailOperations;
class ScanFeedback;
class StockPrinting;

// The cashier's links to the features above it: the sale receipt (printing), the beep freed
// at the controller's close, and the page the Cashier section shows.
void registerRetailActions(RetailOperations& operations, ScanFeedback& feedback, StockPrinting* prints);
