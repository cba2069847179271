#include "billing/sales/SalesHandlers.h"

#include "base/Clock.h"
#include "billing/sales/TSales.h"
#include "data/TkxDataSet.h"
#include "tariff/TSessionPricing.h"

namespace {

void StoreReceiptsAndItems(TSales &Sales, TkxDataSet &DataSet, std::function<void(TReceipt &)> FillReceipt)
{
    Sales.OnNewReceipt = [&DataSet, FillReceipt = std::move(FillReceipt)](TSales *, TReceipt &receipt) {
        FillReceipt(receipt);
        DataSet.AddReceipt(receipt);
    };
    Sales.OnNewItem = [&DataSet](TSales *, TSaleItem &item) { DataSet.AddTransaction(item); };
}

} // namespace

void ConnectStationSales(TSales &Sales, TkxDataSet &DataSet, const Clock &clock, std::function<int()> StationId)
{
    StoreReceiptsAndItems(Sales, DataSet, [&clock, StationId = std::move(StationId)](TReceipt &receipt) {
        receipt.ClientID = StationId();
        receipt.ReceiptDate = clock.now();
    });
    Sales.OnGetWareTypes = [](TSales *, TWareTypes &wareTypes) {
        wareTypes = {TWareType::wtProduct, TWareType::wtCode, TWareType::wtMinutes, TWareType::wtAnother};
    };
}

void ConnectCashSales(TSales &Sales, TkxDataSet &DataSet)
{
    StoreReceiptsAndItems(Sales, DataSet, [](TReceipt &) {});
}

void ConnectPrepaidTimeSales(TSales &Sales, const Clock &clock, std::function<bool(TSessionPricing &Tariff)> PrepaidTariff,
                             std::function<void(TPayType PayType, const TSaleList &List)> StartSession)
{
    Sales.OnGetWareTypes = [](TSales *, TWareTypes &wareTypes) { wareTypes = {TWareType::wtMinutes}; };
    Sales.OnGetPayTypes = [](TSales *, Currency, TPayTypes &payTypes) { payTypes = {TPayType::ptCash, TPayType::ptDebit}; };
    Sales.OnCalcDurationCost = [&clock, PrepaidTariff = std::move(PrepaidTariff)](TSales *, int duration, TCostInfo1 &costInfo) {
        TSessionPricing tariff(&clock);
        if (PrepaidTariff(tariff))
            costInfo = DurationCost(tariff, duration, clock.now());
    };
    Sales.OnNewReceipt1 = [StartSession = std::move(StartSession)](TSales *, TPayType payType, const TSaleList &list) {
        StartSession(payType, list);
    };
}

TCostInfo1 DurationCost(TSessionPricing &Tariff, int Minutes, TDateTime Start)
{
    const TPricingResult price = Tariff.CalcCostForMinutes(Minutes, Start);
    TCostInfo1 costInfo;
    costInfo.Minutes = price.Minutes;
    costInfo.Cost = price.Cost;
    costInfo.Total = price.Total;
    costInfo.IsFree = Tariff.IsFree();
    costInfo.IsTimeFree = Tariff.IsTimeFree();
    costInfo.FirstMinuteCost = Tariff.CalcFirstMinuteCost(Start).Cost;
    return costInfo;
}
