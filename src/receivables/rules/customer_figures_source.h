#pragma once

class CustomerFiguresIndex;

// The customers' figures of the last reload, which the customers keep; provided by the
// receivables module for the all-customers report, which otherwise groups the records itself.
class CustomerFiguresSource
{
public:
    virtual ~CustomerFiguresSource() = default;
    virtual const CustomerFiguresIndex& cardFigures() const = 0;
};
