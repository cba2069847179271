#pragma once

#include "console/MainCommand.h"

class StationSelection;
class TAccessRights;

// When a command of the main window is enabled: by the rights of the employee on duty, the
// stations selected and what the window shows. The window asks for every command whenever one of
// these may have changed (selection, page, server events, a login) and when a menu opens.
class CommandAvailability final
{
public:
    // What of the window's state, besides the stations, the rules consult.
    struct Context
    {
        // The stations page is shown: on every other page the tool buttons of the current station
        // (all but btnCashSales) are disabled.
        bool stationsPageShown = true;
        // At least one flat rate exists (TkxDataSet::GetFlatRateCount), for the flat-rate submenu.
        bool flatRatesExist = false;
        // The orders list is open and has rows, for applying and deleting orders.
        bool ordersListed = false;
    };

    static bool enabled(MainCommand command, const TAccessRights &rights, const StationSelection &selection, const Context &context);
};
