#pragma once

#include "billing/sales/TSales.h"

// Sales booked on an account that may not be the one of the session at hand (credit transfers,
// top-ups of accounts that are not online): the caller's AccountID and AccountType stay on the
// receipt.
class TAccountSales final : public TSales
{
public:
    using TSales::TSales;

    void Sell(TReceipt &header, const TSaleList &list) override;
};
