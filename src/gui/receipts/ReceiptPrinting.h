#pragma once

#include "data/DataRecords.h"

// Prints the receipt of a sale: what the cash desk calls after "Buchen und Beleg drucken" with the
// lines it booked, and the receipt reprint with the transactions of a stored receipt. The header
// and footer texts, the printer, the paper width and the money format come from the server's
// settings; the date and time printed are the clock's now. A receipt that cannot be printed (no
// printer at all) is told to the operator; the call never fails otherwise and returns once the
// job is handed to the printing system.
class ReceiptPrinting
{
public:
    virtual ~ReceiptPrinting() = default;

    // The lines in their order, each named by its display name with its Amount.
    virtual void printReceipt(const TSaleList &lines) = 0;
};
