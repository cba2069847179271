#pragma once

#include "base/Enums.h"
#include "base/OperationResult.h"
#include "data/DataRecords.h"

#include <functional>

class TSales;

// What the cash desk is opened on: the sales object that sells its lines, the lines it starts with
// and its kind, and the booking, which stores the sale and the cash desk's own writes as one
// transaction.
class CashDeskBill
{
public:
    virtual ~CashDeskBill() = default;

    // Nullptr once the sales object is gone (the session it belonged to has ended or moved).
    virtual TSales *Sales() = 0;
    virtual TBillType BillType() const = 0;
    virtual const TSaleList &Lines() const = 0;
    // Lets Use ask the sales object its pay types, ware types and prices as within this bill.
    virtual void Consult(const std::function<void(TSales &sales)> &use) = 0;
    // Books Lines paid by PayType, then AlsoStore's writes, all or nothing: on failure nothing is
    // stored and what the booking changed in memory is put back.
    virtual OperationResult Book(TPayType payType, const TSaleList &lines, const std::function<void()> &alsoStore) = 0;
};
