#pragma once

#include "tariff/Moment.h"
#include "tariff/PricingCharge.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

class TDayPricingItems;
class TPricingItem;

// The walk of a tariff through time from one start, as CalcCost takes it: piece after piece, cut at
// every midnight and window border, each rounded by its own rule, the next starting where the
// rounded charge of the previous one ended.
//
// A piece that starts on a day before the end's day does not depend on the end: the weekday, the
// time of day and the default rule's block cursor decide it. So the walk notes that state at the
// first piece of every day it reaches (a waypoint); once a state comes round again, the walk from
// there repeats itself whole weeks later for ever. The charge up to any end is then taken from the
// last waypoint before the end's day, noted or reached by whole repetitions, and only the rest is
// walked. An interval of years, or the many ends that CalcMinutesForAmount tries from one start,
// cost a few days of walking each instead of every day between.
class PricingWalk final
{
public:
    // Resets the default rule's block cursor, as every calculation starts.
    PricingWalk(TPricingItem &defaultRule, TDayPricingItems &windows, Moment start);

    Moment start() const { return m_start; }
    // The minutes and cost from the start to End, exactly as the walk piece by piece gives them.
    // The default rule's block cursor is left where that walk leaves it.
    PricingCharge chargeUntil(Moment end);

private:
    struct Waypoint
    {
        Moment cur;
        int blockCursor = 0;
        PricingCharge charged; // from the start up to cur
    };

    Waypoint origin() const { return {m_start, 0, {}}; }
    // One piece of the walk at Cur.
    PricingCharge piece(Moment cur, Moment end);
    // Charges the piece at the waypoint and moves it on to where that piece's charge ends.
    void step(Waypoint &at, Moment end);
    // Notes waypoints until one lies on Day or later, or the walk repeats.
    void recordUntil(qint64 day);
    void record(const Waypoint &waypoint);
    Waypoint lastWaypointBefore(qint64 day);

    TPricingItem &m_defaultRule;
    TDayPricingItems &m_windows;
    Moment m_start;
    std::vector<Waypoint> m_waypoints; // one a day reached, in order; the first at the start
    std::unordered_map<quint64, std::size_t> m_waypointOfState;
    // Once the walk repeats: the waypoint whose state the last one has again.
    std::optional<std::size_t> m_repeatedWaypoint;
};
