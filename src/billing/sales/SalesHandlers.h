#pragma once

#include "billing/sales/TCostInfo1.h"
#include "data/DataRecords.h"

#include <functional>

class Clock;
class TkxDataSet;
class TSales;
class TSessionPricing;

// The handlers that the owners of sales objects outside a session share: each function gives a
// sales object the events of one of its uses and replaces the ones it had for them.

// A station's sales while it has no session, and its account transfers: every receipt is the
// station's (the ClientID that StationId gives at the time of the sale), dated now and stored;
// every item is stored as a transaction of it. A station sells products, codes, time and other
// items.
void ConnectStationSales(TSales &sales, TkxDataSet &dataSet, const Clock &clock, std::function<int()> stationId);

// The console's cash sales: every receipt and every item is stored as it comes.
void ConnectCashSales(TSales &sales, TkxDataSet &dataSet);

// The console's sale of prepaid time on a station without session: only time is sold, paid in
// cash or later. Its price comes from the tariff that PrepaidTariff loads for the selected station
// (false: no tariff, nothing is priced). Nothing is stored here: StartSession starts the prepaid
// session with the pay type and the booked lines, and sells them into it.
void ConnectPrepaidTimeSales(TSales &sales, const Clock &clock, std::function<bool(TSessionPricing &tariff)> prepaidTariff,
                             std::function<void(TPayType payType, const TSaleList &list)> startSession);

// What Minutes more minutes from Start cost on a tariff: the tact minutes, cost and total of
// CalcCostForMinutes, with the tariff's free flags and the cost of its first minute.
TCostInfo1 DurationCost(TSessionPricing &tariff, int minutes, TDateTime start);
