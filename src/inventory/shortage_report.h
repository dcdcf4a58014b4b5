#pragma once

// The spare parts' shortage report, which the reports above the spare parts print: their
// module provides it and the spare parts take it while connecting. It starts and returns at
// once and reports its own outcome; false when this version has nothing to print it with
// (the reports are there, the printing is not).
class SparePartsShortageReport
{
public:
    virtual ~SparePartsShortageReport() = default;
    virtual bool printSparePartsShortageReport() = 0;
};
