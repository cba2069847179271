#include "tariff/PricingWalk.h"

#include "tariff/TDayPricingItems.h"
#include "tariff/TPricingItem.h"

#include <algorithm>

namespace {

// Weekday, second of the day (below 2^17) and block cursor: what decides the walk from a waypoint.
quint64 stateKey(Moment cur, int blockCursor)
{
    const auto secondOfDay = quint64(cur.msecsOfDay() / Moment::MSecsPerSecond);
    return quint64(blockCursor) << 20 | quint64(Ordinal(cur.weekDay())) << 17 | secondOfDay;
}

} // namespace

PricingWalk::PricingWalk(TPricingItem &defaultRule, TDayPricingItems &windows, Moment start)
    : m_defaultRule(defaultRule), m_windows(windows), m_start(start)
{
    m_defaultRule.BulkPricingItems().ResetCursor();
}

PricingCharge PricingWalk::chargeUntil(Moment end)
{
    Waypoint at = end.day() > m_start.day() ? lastWaypointBefore(end.day()) : origin();
    while (at.cur.isBefore(end))
        step(at, end);
    return at.charged;
}

PricingCharge PricingWalk::piece(Moment cur, Moment end)
{
    TDayPricingItem *window = m_windows.FindDayItem(cur, end);
    if (!window)
        return m_defaultRule.CalcSpan(cur, std::min(end, cur.lastMillisecondOfDay()));
    // The time before the window goes at the default rule; the window's part starts where that
    // rounded charge ends.
    PricingCharge charge = m_defaultRule.CalcSpan(cur, window->WindowStart(cur));
    const Moment windowPartStart = cur.addMinutes(charge.Minutes);
    // The window ends on the day it was found for: when the rounding of the default part has
    // carried past midnight, the window's part is empty rather than a whole day at its rate.
    charge += window->CalcSpan(windowPartStart, window->WindowEnd(cur, end));
    return charge;
}

void PricingWalk::step(Waypoint &at, Moment end)
{
    TBulkPricingItems &blocks = m_defaultRule.BulkPricingItems();
    blocks.setBlockCursor(at.blockCursor);
    const PricingCharge charge = piece(at.cur, end);
    at.blockCursor = blocks.BlockCursor();
    at.cur = at.cur.addMinutes(charge.Minutes);
    at.charged += charge;
}

void PricingWalk::recordUntil(qint64 day)
{
    if (m_waypoints.empty())
        record(origin());
    Waypoint at = m_waypoints.back();
    while (!m_repeatedWaypoint && at.cur.day() < day) {
        // Any end from the next midnight on gives the same pieces today.
        step(at, at.cur.nextMidnight());
        if (at.cur.day() > m_waypoints.back().cur.day())
            record(at);
    }
}

void PricingWalk::record(const Waypoint &waypoint)
{
    const auto [seen, isNew] = m_waypointOfState.try_emplace(stateKey(waypoint.cur, waypoint.blockCursor), m_waypoints.size());
    m_waypoints.push_back(waypoint);
    if (!isNew)
        m_repeatedWaypoint = seen->second;
}

PricingWalk::Waypoint PricingWalk::lastWaypointBefore(qint64 day)
{
    const auto isBeforeDay = [](const Waypoint &waypoint, qint64 day) { return waypoint.cur.day() < day; };
    recordUntil(day);
    if (!m_repeatedWaypoint || day <= m_waypoints.back().cur.day())
        return *(std::lower_bound(m_waypoints.begin(), m_waypoints.end(), day, isBeforeDay) - 1);

    // Beyond the noted walk: the waypoints from the repeated one on recur every period.
    const auto first = m_waypoints.begin() + qsizetype(*m_repeatedWaypoint);
    const Waypoint &again = m_waypoints.back();
    const qint64 periodDays = again.cur.day() - first->cur.day();
    const qint64 periods = (day - 1 - first->cur.day()) / periodDays;
    const qint64 shiftDays = periods * periodDays;
    const Waypoint &model = *(std::lower_bound(first, m_waypoints.end() - 1, day - shiftDays, isBeforeDay) - 1);

    Waypoint shifted = model;
    shifted.cur = model.cur.addDays(shiftDays);
    shifted.charged.Minutes += periods * (again.charged.Minutes - first->charged.Minutes);
    // In long double, so that a sum past Currency's range saturates like the walk's own sums.
    const long double costPerPeriod = static_cast<long double>(again.charged.Cost.raw()) - first->charged.Cost.raw();
    shifted.charged.Cost = Currency::fromRawRounded(model.charged.Cost.raw() + periods * costPerPeriod);
    return shifted;
}
