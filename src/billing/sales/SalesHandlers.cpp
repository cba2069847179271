/*
 * Wires TSales events for uses outside a session: a station's own sales, the console's cash sales
 * and its prepaid time sales. The first two share StoreReceiptsAndItems, which stores each receipt
 * and item in the data set as Sell raises them. The prepaid wiring stores nothing and hands the
 * booked list to the caller's StartSession instead.
 */
#include "billing/sales/SalesHandlers.h"

#include "base/Clock.h"
#include "billing/sales/TSales.h"
#include "data/TkxDataSet.h"
#include "tariff/TSessionPricing.h"

namespace {

void StoreReceiptsAndItems(TSales &sales, TkxDataSet &dataSet, std::function<void(TReceipt &)> fillReceipt)
{
    // FillReceipt runs before AddReceipt so the stored row already carries its data; Sell then
    // gives every item the header's ReceiptID as it stands when this handler returns.
    sales.OnNewReceipt = [&dataSet, fillReceipt = std::move(fillReceipt)](TSales *, TReceipt &receipt) {
        fillReceipt(receipt);
        dataSet.AddReceipt(receipt);
    };
    sales.OnNewItem = [&dataSet](TSales *, TSaleItem &item) { dataSet.AddTransaction(item); };
}

} // namespace

void ConnectStationSales(TSales &sales, TkxDataSet &dataSet, const Clock &clock, std::function<int()> stationId)
{
    // Overwrites the ClientID of -1 and the date that Sell set; StationId is asked at each
    // receipt, not once here.
    StoreReceiptsAndItems(sales, dataSet, [&clock, stationId = std::move(stationId)](TReceipt &receipt) {
        receipt.ClientID = stationId();
        receipt.ReceiptDate = clock.now();
    });
    sales.OnGetWareTypes = [](TSales *, TWareTypes &wareTypes) {
        wareTypes = {TWareType::wtProduct, TWareType::wtCode, TWareType::wtMinutes, TWareType::wtAnother};
    };
}

void ConnectCashSales(TSales &sales, TkxDataSet &dataSet)
{
    StoreReceiptsAndItems(sales, dataSet, [](TReceipt &) {});
}

void ConnectPrepaidTimeSales(TSales &sales, const Clock &clock, std::function<bool(TSessionPricing &tariff)> prepaidTariff,
                             std::function<void(TPayType payType, const TSaleList &list)> startSession)
{
    sales.OnGetWareTypes = [](TSales *, TWareTypes &wareTypes) { wareTypes = {TWareType::wtMinutes}; };
    sales.OnGetPayTypes = [](TSales *, Currency, TPayTypes &payTypes) { payTypes = {TPayType::ptCash, TPayType::ptDebit}; };
    // A fresh tariff is built on every call; when PrepaidTariff returns false, CostInfo keeps what
    // the caller put in.
    sales.OnCalcDurationCost = [&clock, prepaidTariff = std::move(prepaidTariff)](TSales *, int duration, TCostInfo1 &costInfo) {
        TSessionPricing tariff(&clock);
        if (prepaidTariff(tariff))
            costInfo = DurationCost(tariff, duration, clock.now());
    };
    sales.OnNewReceipt1 = [startSession = std::move(startSession)](TSales *, TPayType payType, const TSaleList &list) {
        startSession(payType, list);
    };
}

TCostInfo1 DurationCost(TSessionPricing &tariff, int minutes, TDateTime start)
{
    const TPricingResult price = tariff.CalcCostForMinutes(minutes, start);
    TCostInfo1 costInfo;
    costInfo.Minutes = price.Minutes;
    costInfo.Cost = price.Cost;
    costInfo.Total = price.Total;
    costInfo.IsFree = tariff.IsFree();
    costInfo.IsTimeFree = tariff.IsTimeFree();
    costInfo.FirstMinuteCost = tariff.CalcFirstMinuteCost(start).Cost;
    return costInfo;
}
