/*
 * A pricing rule hands minutes to its hourly part or to its block list, and turns a time span into
 * rounded-up minutes first.
 */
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

PricingCharge TPricingItem::CalcMinutes(qint64 minutes)
{
    // Any type other than ptBulk uses the hourly part; the block list moves its cursor, which is
    // why this method is not const.
    return m_PricingType == TPricingType::ptBulk ? m_BulkPricingItems.CalcMinutes(minutes)
                                                 : m_BasicPricingItem.CalcMinutes(minutes);
}

PricingCharge TPricingItem::CalcSpan(Moment fromTime, Moment toTime)
{
    const qint64 seconds = Moment::wholeSecondsBetween(toTime, fromTime);
    // Seconds round up to minutes: 61 s give 2 minutes and 60 s give 1.
    qint64 minutes = (seconds + 59) / 60;
    // Times less than a second apart have 0 whole seconds but are still charged one minute.
    if (minutes == 0 && fromTime.isBefore(toTime))
        minutes = 1;
    return CalcMinutes(minutes);
}
