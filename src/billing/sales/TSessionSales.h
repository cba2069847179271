#pragma once

#include "billing/sales/TSales.h"

// The sales of a session. What is paid with ptDebit is left open on the session: it makes no
// receipt and stays in Items until the session is billed. Every other item goes straight through
// OnNewItem to its receipt.
class TSessionSales final : public TSales
{
public:
    using TSales::TSales;

    // Only a header paid otherwise than by ptDebit becomes a receipt.
    void NewReceipt(TReceipt &receipt) override;
    // Keeps only ptDebit items in Items; every item raises OnNewItem.
    void AddItem(const TSaleItem &item) override;
};
