#pragma once

// The spare parts' shortage report, which the reports above the spare parts print: their
// module gives it to the spare parts. It starts and returns at once and reports its own
// outcome.
class SparePartsShortageReport
{
public:
    virtual ~SparePartsShortageReport() = default;
    virtual void printSparePartsShortageReport() = 0;
};
