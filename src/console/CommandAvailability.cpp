/*
 * Decides whether each main-window command is enabled, in one switch. Flags about the current
 * station, its session and the station-command right are computed once up front. Each case then
 * combines the right it needs with those flags and the window context. Tool buttons also require
 * the stations page; their menu counterparts do not. Commands on several stations look at a list
 * from the selection and are enabled only while that list is non-empty.
 */
#include "console/CommandAvailability.h"

#include "accounts/TAccessRights.h"
#include "billing/sessions/TSession.h"
#include "console/StationSelection.h"
#include "server/TClient.h"

bool CommandAvailability::enabled(MainCommand command, const TAccessRights &rights, const StationSelection &selection, const Context &context)
{
    using enum MainCommand;
    using enum TAccessRight;

    TClient *current = selection.current();
    // Without a current station there is no session, so every session command is disabled.
    TSession *session = current ? current->Session() : nullptr;
    // A current station on which a session can start.
    const bool startable = current && !session;
    // With no session the kind is stNone, which is none of the credit kinds, so creditSession is
    // false.
    const TSessionType kind = session ? session->Item().SessionType() : TSessionType::stNone;
    // The kinds that hold a credit: prepaid, user and code.
    const bool creditSession = kind == TSessionType::stPrepaid || kind == TSessionType::stUser || kind == TSessionType::stCode;
    // Commands on the current station also need it to be connected. The commands on several
    // stations need only the right, since each case checks its own list.
    const bool stationCommand = rights[arStationCommands] && selection.currentConnected();
    const bool stationsCommand = rights[arStationCommands];
    const bool toolBar = context.stationsPageShown;

    switch (command) {
    case btnStartPostpaidSession:
        return toolBar && rights[arPostpaidSession] && startable;
    case btnStartPrepaidSession:
        return toolBar && rights[arPrepaidSession] && startable;
    case btnAddMoney:
        // Any session kind other than prepaid, user or code leaves adding money disabled.
        return toolBar && rights[arSales] && creditSession;
    case btnBillSession:
        return toolBar && rights[arBillSessions] && session;
    case btnSwap:
        return toolBar && rights[arSessionControl] && session;
    case btnCashSales:
        // Cash sales need no station and no stations page, only the sales right.
        return rights[arSales];

    case miStartPostpaidSession:
        return rights[arPostpaidSession] && startable;
    case miStartPrepaidSession:
        return rights[arPrepaidSession] && startable;
    case miStartGuestSession:
        return rights[arGuestSession] && startable;
    case miLoginUser:
    case miUserFlatRate:
        return rights[arUserSession] && startable;
    case miLoginCode:
    case miCodeFlatRate:
        return rights[arCodeSession] && startable;
    case siFlatRate:
        // The submenu is enabled when either of its entries' rights is held and flat rates exist.
        // The entries themselves do not check flatRatesExist.
        return (rights[arUserSession] || rights[arCodeSession]) && context.flatRatesExist && startable;
    case miAddMoney:
        return rights[arSales] && creditSession;
    case miSellProducts:
        return rights[arSales] && session;
    case miBillSession:
        return rights[arBillSessions] && session;
    case miLogOutSession:
        // Logging out needs a session that is not yet logged out, and continuing needs one that
        // is; continuing also asks CanContinue(). So at most one of the two is enabled for a
        // session.
        return rights[arSessionControl] && session && !session->Item().LogedOut();
    case miContinueSession:
        return rights[arSessionControl] && session && session->Item().LogedOut() && session->CanContinue();
    case miCancelSession:
        return rights[arSessionControl] && session;
    case miShutdownCurrentTerminal:
    case miRestartCurrentTerminal:
    case miLogOffWindows:
    case miCloseKorvane:
        return stationCommand;
    case miSendMessage:
        // A message goes to the current station only while it is connected and has a session.
        return rights[arMessages] && selection.currentConnected() && session;

    case miClose:
    case miTrayClose:
        return rights[arCloseProgram];
    case miLanguage:
        return rights[arLanguage];
    case miProfiles:
        return rights[arProfiles];
    case miClients:
        return rights[arStations];
    case miUserAccounts:
    case miCreateNewUserAccount:
        return rights[arUserAccounts];
    case miPrepaidCodes:
        return rights[arPrepaidCodes];
    case miEmployees:
        return rights[arEmployees];
    case miProducts:
        return rights[arProducts];
    case miSetting:
        return rights[arSettings];

    case miSendMessageToSelectedClients:
        // Only connected stations with a session count here, whether selected or all.
        return rights[arMessages] && !selection.selectedConnectedWithSession().isEmpty();
    case miSendMessageToAllClients:
        return rights[arMessages] && !selection.allConnectedWithSession().isEmpty();
    case miShutdownSelectedTerminals:
    case miRestartSelectedTerminals:
        return stationsCommand && !selection.selectedConnected().isEmpty();
    case miShutdownAllTerminals:
    case miRestartAllTerminals:
        return stationsCommand && !selection.allConnected().isEmpty();
    case miShutdownUnusedTerminals:
    case miRestartUnusedTerminals:
        // "Unused" uses the selection's idle connected stations.
        return stationsCommand && !selection.idleConnected().isEmpty();
    case miShutdownSelectedTicketStations:
    case miRestartSelectedTicketStations:
    case miLogOffSelectedTicketStations:
    case miCloseSelectedTicketStations:
        return stationsCommand && !selection.ticketSelectedConnected().isEmpty();
    case miShutdownAllTicketStations:
    case miRestartAllTicketStations:
    case miLogOffAllTicketStations:
    case miCloseAllTicketStations:
        return stationsCommand && !selection.ticketAllConnected().isEmpty();

    case miReceipts:
        return rights[arReceipts];
    case miTransactionsStatistic:
        return rights[arTransactions];
    case miLoginStatistic:
        return rights[arLoginStatistic];
    case miTurnoverStatistic:
        return rights[arTurnoverStatistic];
    case miDeleteStatistic:
        return rights[arDeleteStatistic];
    case miArchiveDatabase:
        return rights[arArchiveDatabase];
    case miRestoreDataBase:
        return rights[arRestoreDatabase];
    case miOptimizeDatabase:
        return rights[arOptimizeDatabase];

    case btnApplyOrder:
    case btnDeleteOrder:
        return rights[arSales] && context.ordersListed;
    }
    // Every enumerator returns above, so only a value outside MainCommand can reach this point.
    Q_UNREACHABLE();
    return false;
}
