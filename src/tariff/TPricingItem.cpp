#include "tariff/TPricingItem.h"

void TPricingItem::Assign(const TPricingItem &source)
{
    m_BasicPricingItem.Assign(source.m_BasicPricingItem);
    m_BulkPricingItems.Assign(source.m_BulkPricingItems);
    m_PricingType = source.m_PricingType;
}

void TPricingItem::Clear()
{
    m_PricingType = TPricingType::ptBasic;
    m_BasicPricingItem.setHourRate(Currency());
    m_BasicPricingItem.setRoundEvery(0);
    m_BulkPricingItems.Clear();
}

PricingCharge TPricingItem::CalcMinutes(qint64 Minutes)
{
    return m_PricingType == TPricingType::ptBulk ? m_BulkPricingItems.CalcMinutes(Minutes)
                                                 : m_BasicPricingItem.CalcMinutes(Minutes);
}

PricingCharge TPricingItem::CalcSpan(Moment FromTime, Moment ToTime)
{
    const qint64 seconds = Moment::wholeSecondsBetween(ToTime, FromTime);
    qint64 minutes = (seconds + 59) / 60;
    if (minutes == 0 && FromTime.isBefore(ToTime))
        minutes = 1;
    return CalcMinutes(minutes);
}
