#pragma once

#include "base/Currency.h"
#include "tariff/PricingCharge.h"

#include <QtGlobal>

// An hourly rate charged in steps of RoundEvery minutes, every step begun counted whole.
class TBasicPricingItem final
{
public:
    // The price of one hour.
    Currency HourRate() const { return m_HourRate; }
    void setHourRate(Currency value) { m_HourRate = value; }
    // The step in minutes; 0 leaves the time unrounded and free.
    quint32 RoundEvery() const { return m_RoundEvery; }
    void setRoundEvery(quint32 value) { m_RoundEvery = value; }

    void Assign(const TBasicPricingItem &source);

    // Minutes rounded up to whole steps, priced at the hourly rate.
    PricingCharge CalcMinutes(qint64 minutes) const;

private:
    Currency m_HourRate;
    quint32 m_RoundEvery = 0;
};
