#pragma once

#include <memory>

class CashDeskBill;
class TClient;

// The console's cash desk as the station server sees it. A bill asked for on a station is handed
// over at once; the host opens the cash desk on it and returns without waiting for the operator.
// The booking comes later through the bill (CashDeskBill::Book), which stores the sale and what
// the bill does after it (an order deleted, the session finished) as one transaction. The host
// never books inside OpenBill. A bill the host drops is simply not booked: the session keeps what
// it owes until it is billed again.
class CashDeskHost
{
public:
    virtual void OpenBill(TClient &client, std::shared_ptr<CashDeskBill> bill) = 0;

protected:
    ~CashDeskHost() = default;
};
