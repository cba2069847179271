/*
 * Works out, for each main-window command that concerns stations, the question asked first, the
 * stations it reaches and what is done to them. run takes its list from stationsOf. A command with
 * a system action (shut down, restart, log off Windows, close the client) is told to every listed
 * station; any other command acts on the first station only, through a session step or a bill.
 * addMoneyBillType picks the credit bill from the kind of the station's session. Nothing is kept
 * between calls: each function depends only on its arguments.
 */
#include "console/StationCommands.h"

#include "billing/sessions/TSession.h"
#include "console/StationSelection.h"
#include "server/TClient.h"
#include "texts/Texts.h"

#include <QString>

namespace {

using enum MainCommand;

// What a command tells each of its stations to do; satNone for a command of another kind.
TSystemActionType systemActionOf(MainCommand command)
{
    // The current, selected, all and unused terminal variants and the ticket-station variants of
    // one action share its TSystemActionType, so run can tell them all in one loop.
    switch (command) {
    case miShutdownCurrentTerminal:
    case miShutdownSelectedTerminals:
    case miShutdownAllTerminals:
    case miShutdownUnusedTerminals:
    case miShutdownSelectedTicketStations:
    case miShutdownAllTicketStations:
        return TSystemActionType::satShutdown;
    case miRestartCurrentTerminal:
    case miRestartSelectedTerminals:
    case miRestartAllTerminals:
    case miRestartUnusedTerminals:
    case miRestartSelectedTicketStations:
    case miRestartAllTicketStations:
        return TSystemActionType::satRestart;
    case miLogOffWindows:
    case miLogOffSelectedTicketStations:
    case miLogOffAllTicketStations:
        return TSystemActionType::satLogOff;
    case miCloseKorvane:
    case miCloseSelectedTicketStations:
    case miCloseAllTicketStations:
        return TSystemActionType::satCloseClient;
    default:
        return TSystemActionType::satNone;
    }
}

// Sends one action to one station; satNone sends nothing.
void tell(TClient &client, TSystemActionType action)
{
    switch (action) {
    case TSystemActionType::satShutdown:
        client.Shutdown();
        break;
    case TSystemActionType::satRestart:
        client.Restart();
        break;
    case TSystemActionType::satLogOff:
        client.LogOffWindows();
        break;
    case TSystemActionType::satCloseClient:
        client.CloseClient();
        break;
    // satNone is listed so that the switch names every value; the station is left alone.
    case TSystemActionType::satNone:
        break;
    }
}

// A change of the session that reports nothing, run as the station's step: what the station is
// told waits for the commit, and a commit that fails leaves the session as stored.
OperationResult step(TClient &client, void (TClient::*change)())
{
    // The member pointer is applied to the client the step runs on: step(client,
    // &TClient::StartGuest) calls client.StartGuest() inside RunStep.
    client.RunStep([&] { (client.*change)(); });
    return {};
}

} // namespace

// Besides the system actions, only cancelling or logging out a session and deleting an order are
// asked; starting, continuing, billing, selling and adding money run without a question.
std::optional<TextId> StationCommands::questionOf(MainCommand command)
{
    switch (command) {
    case miShutdownCurrentTerminal:
        return Texts::Main::ShutdownCurrentQuestion;
    case miRestartCurrentTerminal:
        return Texts::Main::RestartCurrentQuestion;
    case miShutdownSelectedTerminals:
        return Texts::Main::ShutdownSelectedQuestion;
    case miRestartSelectedTerminals:
        return Texts::Main::RestartSelectedQuestion;
    case miShutdownAllTerminals:
        return Texts::Main::ShutdownAllQuestion;
    case miRestartAllTerminals:
        return Texts::Main::RestartAllQuestion;
    case miShutdownUnusedTerminals:
        return Texts::Main::ShutdownUnusedQuestion;
    case miRestartUnusedTerminals:
        return Texts::Main::RestartUnusedQuestion;
    case miLogOffWindows:
        return Texts::Main::LogOffWindowsQuestion;
    case miCloseKorvane:
        return Texts::Main::CloseClientQuestion;
    case miShutdownSelectedTicketStations:
        return Texts::Main::ShutdownSelectedTicketStationsQuestion;
    case miRestartSelectedTicketStations:
        return Texts::Main::RestartSelectedTicketStationsQuestion;
    case miLogOffSelectedTicketStations:
        return Texts::Main::LogOffSelectedTicketStationsQuestion;
    case miCloseSelectedTicketStations:
        return Texts::Main::CloseSelectedTicketStationsQuestion;
    case miShutdownAllTicketStations:
        return Texts::Main::ShutdownAllTicketStationsQuestion;
    case miRestartAllTicketStations:
        return Texts::Main::RestartAllTicketStationsQuestion;
    case miLogOffAllTicketStations:
        return Texts::Main::LogOffAllTicketStationsQuestion;
    case miCloseAllTicketStations:
        return Texts::Main::CloseAllTicketStationsQuestion;
    case miCancelSession:
        return Texts::Main::CancelSessionQuestion;
    case miLogOutSession:
        return Texts::Main::LogOutSessionQuestion;
    case btnDeleteOrder:
        return Texts::Main::DeleteOrderQuestion;
    default:
        return std::nullopt;
    }
}

QList<TClient *> StationCommands::stationsOf(MainCommand command, const StationSelection &selection)
{
    switch (command) {
    case miShutdownCurrentTerminal:
    case miRestartCurrentTerminal:
    case miLogOffWindows:
    case miCloseKorvane:
        // The single-station system actions go to the current station only while it is connected;
        // otherwise the list is empty, which run reports as a failure.
        if (selection.currentConnected())
            return {selection.current()};
        return {};
    case miShutdownSelectedTerminals:
    case miRestartSelectedTerminals:
        return selection.selectedConnected();
    case miShutdownAllTerminals:
    case miRestartAllTerminals:
        return selection.allConnected();
    case miShutdownUnusedTerminals:
    case miRestartUnusedTerminals:
        return selection.idleConnected();
    case miShutdownSelectedTicketStations:
    case miRestartSelectedTicketStations:
    case miLogOffSelectedTicketStations:
    case miCloseSelectedTicketStations:
        return selection.ticketSelectedConnected();
    case miShutdownAllTicketStations:
    case miRestartAllTicketStations:
    case miLogOffAllTicketStations:
    case miCloseAllTicketStations:
        return selection.ticketAllConnected();
    case btnStartPostpaidSession:
    case miStartPostpaidSession:
    case miStartGuestSession:
    case btnBillSession:
    case miBillSession:
    case miSellProducts:
    case btnAddMoney:
    case miAddMoney:
    case miContinueSession:
    case miLogOutSession:
    case miCancelSession:
        // Unlike the system actions, the session commands take the current station without
        // checking its connection.
        if (TClient *current = selection.current())
            return {current};
        return {};
    // An empty list here makes run fail with "no station", before it looks at the command's kind.
    default:
        return {};
    }
}

OperationResult StationCommands::run(MainCommand command, const StationSelection &selection)
{
    // A command that stationsOf does not know, btnDeleteOrder for one, stops here: it gets {} and
    // fails as "the command has no station to act on".
    const QList<TClient *> stations = stationsOf(command, selection);
    if (stations.isEmpty())
        return OperationResult::failed(QStringLiteral("the command has no station to act on"));
    // tell reports nothing back, so a system action succeeds once every station was told:
    // miRestartAllTerminals with three connected stations restarts three and returns an empty
    // result.
    if (const TSystemActionType action = systemActionOf(command); action != TSystemActionType::satNone) {
        for (TClient *client : stations)
            tell(*client, action);
        return {};
    }

    // Only the first station counts: for the session commands stationsOf lists at most the current
    // station.
    TClient &client = *stations.front();
    switch (command) {
    case btnStartPostpaidSession:
    case miStartPostpaidSession:
        return step(client, &TClient::StartPostPaid);
    case miStartGuestSession:
        return step(client, &TClient::StartGuest);
    case miContinueSession:
        return step(client, &TClient::ContinueSession);
    case miLogOutSession:
        // The results of RequestLogout, FinishSession and BillClient are passed on unchanged.
        return client.RequestLogout();
    case miCancelSession:
        return client.FinishSession();
    case btnBillSession:
    case miBillSession:
        return client.BillClient(TBillType::bltEnd);
    case miSellProducts:
        return client.BillClient(TBillType::bltProduct);
    case btnAddMoney:
    case miAddMoney:
        // A station whose session takes no credit gets bltNone and the command fails; a postpaid
        // session, for one, ends here.
        if (const TBillType billType = addMoneyBillType(client); billType != TBillType::bltNone)
            return client.BillClient(billType);
        return OperationResult::failed(QStringLiteral("the session takes no credit"));
    default:
        return OperationResult::failed(QStringLiteral("the command does not act on stations"));
    }
}

TBillType StationCommands::addMoneyBillType(const TClient &client)
{
    // A station without a session reads as stNone and so gets bltNone.
    const TSession *session = client.Session();
    switch (session ? session->Item().SessionType() : TSessionType::stNone) {
    case TSessionType::stPrepaid:
        return TBillType::bltMinutes;
    case TSessionType::stUser:
    case TSessionType::stCode:
        return TBillType::bltCredit;
    default:
        return TBillType::bltNone;
    }
}
