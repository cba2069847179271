// When the main window's commands are enabled: by the rights of the employee on duty, the stations
// selected in its lists and in their states, and the page shown.

#include "accounts/TAccessRights.h"
#include "console/CommandAvailability.h"

#include "ConsoleStations.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

using enum MainCommand;
using enum TAccessRight;
using Context = CommandAvailability::Context;

// The position of a right in the stored text.
int positionOf(TAccessRight right)
{
    // In the stored text, each right's 1-based position is its enum value, except arLanguage,
    // which takes the last position, StoredPositions. Any other right whose value is 0 would write
    // before the text's first character.
    return right == arLanguage ? TAccessRights::StoredPositions : int(right);
}

// Starts from StoredPositions zeros and sets a '1' at each granted right's position, so exactly
// those rights are granted. Naming a right twice changes nothing.
TAccessRights only(std::initializer_list<TAccessRight> granted)
{
    QString text(TAccessRights::StoredPositions, u'0');
    for (TAccessRight right : granted)
        text[positionOf(right) - 1] = u'1';
    return TAccessRights::FromText(text);
}

// The administrator's preset with one right cleared, so a case built on it fails only for lack of
// that right.
TAccessRights allBut(TAccessRight refused)
{
    QString text = TAccessRights::AdministratorPreset;
    text[positionOf(refused) - 1] = u'0';
    return TAccessRights::FromText(text);
}

// The four page states the cases use; enabled() takes StationsPage when none is given.
const TAccessRights Administrator = TAccessRights::FromText(TAccessRights::AdministratorPreset);
const Context StationsPage{.stationsPageShown = true, .flatRatesExist = false, .ordersListed = false};
const Context OtherPage{.stationsPageShown = false, .flatRatesExist = false, .ordersListed = false};
const Context WithFlatRates{.stationsPageShown = true, .flatRatesExist = true, .ordersListed = false};
const Context WithOrders{.stationsPageShown = false, .flatRatesExist = false, .ordersListed = true};

// One row of the table: the command, the rights, the selected station and ticket-station names
// passed to the fixture's select(), the page context, and the expected answer. The name is printed
// when the row fails.
struct AvailabilityCase
{
    const char *name;
    MainCommand command;
    TAccessRights rights;
    QStringList stations;
    QStringList ticketStations;
    Context context;
    bool enabled;
};

// The commands sent to stations: shut down, restart, log off and close the client program.
constexpr MainCommand StationCommandsOfEveryMenu[] = {
    miShutdownCurrentTerminal,
    miRestartCurrentTerminal,
    miLogOffWindows,
    miCloseKorvane,
    miShutdownSelectedTerminals,
    miRestartSelectedTerminals,
    miShutdownAllTerminals,
    miRestartAllTerminals,
    miShutdownUnusedTerminals,
    miRestartUnusedTerminals,
    miShutdownSelectedTicketStations,
    miRestartSelectedTicketStations,
    miLogOffSelectedTicketStations,
    miCloseSelectedTicketStations,
    miShutdownAllTicketStations,
    miRestartAllTicketStations,
    miLogOffAllTicketStations,
    miCloseAllTicketStations,
};

class CommandAvailabilityTest : public ConsoleStations
{
protected:
    // Calls CommandAvailability::enabled unchanged, with the stations page as the default context.
    bool enabled(MainCommand command, const TAccessRights &rights, const StationSelection &selection, const Context &context = StationsPage)
    {
        return CommandAvailability::enabled(command, rights, selection, context);
    }
};

TEST_F(CommandAvailabilityTest, FollowsRightsStationsAndPage)
{
    // The cases set each command against one right at a time, and against the page, the number of
    // selected stations and the stations' states. A command for the current station needs exactly
    // one selected station: two or none disable it. A user right grants neither code login nor a
    // code flat rate. Flat rates need both a flat rate to exist and a session right.
    const AvailabilityCase cases[] = {
        // Tool bar: the current station on the stations page.
        {"pay-later on an idle station", btnStartPostpaidSession, only({arPostpaidSession}), {u"idle"_s}, {}, StationsPage, true},
        {"pay-later on another page", btnStartPostpaidSession, Administrator, {u"idle"_s}, {}, OtherPage, false},
        {"pay-later over a session", btnStartPostpaidSession, Administrator, {u"payLater"_s}, {}, StationsPage, false},
        {"pay-later on two stations", btnStartPostpaidSession, Administrator, {u"idle"_s, u"goneIdle"_s}, {}, StationsPage, false},
        {"pay-later on none", btnStartPostpaidSession, Administrator, {}, {}, StationsPage, false},
        {"pay-later without its right", btnStartPostpaidSession, allBut(arPostpaidSession), {u"idle"_s}, {}, StationsPage, false},
        {"prepaid on a disconnected station", btnStartPrepaidSession, only({arPrepaidSession}), {u"goneIdle"_s}, {}, StationsPage, true},
        {"credit for prepaid", btnAddMoney, only({arSales}), {u"prepaid"_s}, {}, StationsPage, true},
        {"credit for a user", btnAddMoney, only({arSales}), {u"user"_s}, {}, StationsPage, true},
        {"credit for pay-later", btnAddMoney, Administrator, {u"payLater"_s}, {}, StationsPage, false},
        {"credit without a session", btnAddMoney, Administrator, {u"idle"_s}, {}, StationsPage, false},
        {"credit on another page", btnAddMoney, Administrator, {u"user"_s}, {}, OtherPage, false},
        {"bill a logged-out session", btnBillSession, only({arBillSessions}), {u"loggedOut"_s}, {}, StationsPage, true},
        {"bill without a session", btnBillSession, Administrator, {u"idle"_s}, {}, StationsPage, false},
        {"bill without its right", btnBillSession, allBut(arBillSessions), {u"loggedOut"_s}, {}, StationsPage, false},
        {"move a disconnected session", btnSwap, only({arSessionControl}), {u"gone"_s}, {}, StationsPage, true},
        {"move on another page", btnSwap, Administrator, {u"gone"_s}, {}, OtherPage, false},
        {"move without its right", btnSwap, allBut(arSessionControl), {u"gone"_s}, {}, StationsPage, false},
        {"cash sale on any page", btnCashSales, only({arSales}), {}, {}, OtherPage, true},
        {"cash sale without its right", btnCashSales, allBut(arSales), {}, {}, StationsPage, false},

        // Station popup menu.
        {"guest on an idle station", miStartGuestSession, only({arGuestSession}), {u"idle"_s}, {}, StationsPage, true},
        {"guest over a session", miStartGuestSession, Administrator, {u"payLater"_s}, {}, StationsPage, false},
        {"user login", miLoginUser, only({arUserSession}), {u"idle"_s}, {}, StationsPage, true},
        {"code login by a user right", miLoginCode, only({arUserSession}), {u"idle"_s}, {}, StationsPage, false},
        {"flat rates by a code right", siFlatRate, only({arCodeSession}), {u"idle"_s}, {}, WithFlatRates, true},
        {"flat rates when none exists", siFlatRate, Administrator, {u"idle"_s}, {}, StationsPage, false},
        {"flat rates without a session right", siFlatRate, only({arPostpaidSession}), {u"idle"_s}, {}, WithFlatRates, false},
        {"flat rates over a session", siFlatRate, Administrator, {u"payLater"_s}, {}, WithFlatRates, false},
        {"user flat rate", miUserFlatRate, only({arUserSession}), {u"idle"_s}, {}, StationsPage, true},
        {"code flat rate by a user right", miCodeFlatRate, only({arUserSession}), {u"idle"_s}, {}, StationsPage, false},
        {"credit for prepaid, popup", miAddMoney, only({arSales}), {u"prepaid"_s}, {}, StationsPage, true},
        {"credit for pay-later, popup", miAddMoney, Administrator, {u"loggedOut"_s}, {}, StationsPage, false},
        {"sell into a session", miSellProducts, only({arSales}), {u"payLater"_s}, {}, StationsPage, true},
        {"sell without a session", miSellProducts, Administrator, {u"idle"_s}, {}, StationsPage, false},
        {"bill, popup", miBillSession, only({arBillSessions}), {u"gone"_s}, {}, StationsPage, true},
        {"log out a running session", miLogOutSession, only({arSessionControl}), {u"payLater"_s}, {}, StationsPage, true},
        {"log out a logged-out session", miLogOutSession, Administrator, {u"loggedOut"_s}, {}, StationsPage, false},
        {"continue a logged-out session", miContinueSession, only({arSessionControl}), {u"loggedOut"_s}, {}, StationsPage, true},
        {"continue a running session", miContinueSession, Administrator, {u"payLater"_s}, {}, StationsPage, false},
        {"continue without its right", miContinueSession, allBut(arSessionControl), {u"loggedOut"_s}, {}, StationsPage, false},
        {"cancel a session", miCancelSession, only({arSessionControl}), {u"loggedOut"_s}, {}, StationsPage, true},
        {"cancel without a session", miCancelSession, Administrator, {u"idle"_s}, {}, StationsPage, false},
        {"shut down the current station", miShutdownCurrentTerminal, only({arStationCommands}), {u"idle"_s}, {}, StationsPage, true},
        {"shut down a disconnected station", miShutdownCurrentTerminal, Administrator, {u"goneIdle"_s}, {}, StationsPage, false},
        {"log off two stations as the current", miLogOffWindows, Administrator, {u"idle"_s, u"payLater"_s}, {}, StationsPage, false},
        {"message to a session", miSendMessage, only({arMessages}), {u"payLater"_s}, {}, StationsPage, true},
        {"message without a session", miSendMessage, Administrator, {u"idle"_s}, {}, StationsPage, false},
        {"message to a disconnected session", miSendMessage, Administrator, {u"gone"_s}, {}, StationsPage, false},

        // "Aufgaben": two selected stations are acted on although none is current.
        {"message to selected", miSendMessageToSelectedClients, only({arMessages}), {u"idle"_s, u"payLater"_s}, {}, StationsPage, true},
        {"message to selected without a connected session", miSendMessageToSelectedClients, Administrator, {u"idle"_s, u"gone"_s}, {}, StationsPage, false},
        {"message to all", miSendMessageToAllClients, only({arMessages}), {}, {}, StationsPage, true},
        {"message to all without its right", miSendMessageToAllClients, allBut(arMessages), {}, {}, StationsPage, false},
        {"shut down two selected", miShutdownSelectedTerminals, only({arStationCommands}), {u"idle"_s, u"payLater"_s}, {}, StationsPage, true},
        {"restart selected disconnected", miRestartSelectedTerminals, Administrator, {u"gone"_s, u"goneIdle"_s}, {}, StationsPage, false},
        {"restart all", miRestartAllTerminals, only({arStationCommands}), {}, {}, StationsPage, true},
        {"restart idle", miRestartUnusedTerminals, only({arStationCommands}), {}, {}, StationsPage, true},
        {"log off selected ticket stations", miLogOffSelectedTicketStations, only({arStationCommands}), {}, {u"kiosk"_s}, StationsPage, true},
        {"close a disconnected ticket station", miCloseSelectedTicketStations, Administrator, {u"idle"_s}, {u"goneKiosk"_s}, StationsPage, false},
        {"close all ticket stations", miCloseAllTicketStations, only({arStationCommands}), {}, {}, OtherPage, true},

        // Orders page.
        {"apply a listed order", btnApplyOrder, only({arSales}), {}, {}, WithOrders, true},
        {"apply without orders", btnApplyOrder, Administrator, {}, {}, OtherPage, false},
        {"delete without its right", btnDeleteOrder, allBut(arSales), {}, {}, WithOrders, false},
    };
    for (const AvailabilityCase &test : cases) {
        // The selection is rebuilt for each case, so the stations selected in one row do not carry
        // over to the next.
        EXPECT_EQ(enabled(test.command, test.rights, select(test.stations, test.ticketStations), test.context), test.enabled) << test.name;
    }
}

TEST_F(CommandAvailabilityTest, ASessionWhoseCreditIsUsedUpIsNotContinued)
{
    // A print job left to the bill, then the clock runs past the prepaid credit: the session logs
    // out owing the print job and may not go on.
    TSaleRec print = SaleRecord(TWareType::wtPrint, -1, u"Print"_s, 1, Currency(), money(0.5));
    print.PayType = TPayType::ptDebit;
    print.PayAmount = print.Amount;
    // The sale reaches the station's session through a station message.
    played("prepaid").send(StationMessages::sale(print));
    TSession *session = station("prepaid")->Session();
    // The message is handled asynchronously, so the test waits up to TimeoutMs for the open sale
    // and stops if it never arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->OpenSalesTotal() > Currency(); }, TestStation::TimeoutMs));
    clock.advanceMinutes(6 * 60);
    // After the clock jump, the tick lets the station act on the elapsed time.
    tick(played("prepaid"));
    // The same session object stays on the station, so both checks below apply to the session that
    // logged out owing the print job, not to a new one.
    ASSERT_EQ(station("prepaid")->Session(), session);
    ASSERT_TRUE(session->Item().LogedOut());

    // The test uses administrator rights, so only the session's state can decide the answer.
    EXPECT_FALSE(enabled(miContinueSession, Administrator, select({u"prepaid"_s})));
    EXPECT_TRUE(enabled(miBillSession, Administrator, select({u"prepaid"_s})));
}

TEST_F(CommandAvailabilityTest, EveryMenuEntryFollowsItsRight)
{
    // Each menu command and the one right that guards it. miLanguage relies on arLanguage's
    // special position in positionOf.
    const std::pair<MainCommand, TAccessRight> guarded[] = {
        {miClose, arCloseProgram},
        {miTrayClose, arCloseProgram},
        {miClients, arStations},
        {miProfiles, arProfiles},
        {miUserAccounts, arUserAccounts},
        {miCreateNewUserAccount, arUserAccounts},
        {miPrepaidCodes, arPrepaidCodes},
        {miEmployees, arEmployees},
        {miProducts, arProducts},
        {miSetting, arSettings},
        {btnCashSales, arSales},
        {miReceipts, arReceipts},
        {miTransactionsStatistic, arTransactions},
        {miLoginStatistic, arLoginStatistic},
        {miTurnoverStatistic, arTurnoverStatistic},
        {miDeleteStatistic, arDeleteStatistic},
        {miLanguage, arLanguage},
    };
    const StationSelection none = select({});
    for (const auto &[command, right] : guarded) {
        // With only its own right, each command is enabled on a page other than the stations page
        // with nothing selected, so neither the page nor a selection is needed. Without that right
        // it is disabled.
        EXPECT_TRUE(enabled(command, only({right}), none, OtherPage)) << int(command);
        EXPECT_FALSE(enabled(command, allBut(right), none)) << int(command);
    }
    // No stored text grants the database's maintenance, not even the administrator's.
    for (MainCommand command : {miArchiveDatabase, miRestoreDataBase, miOptimizeDatabase})
        EXPECT_FALSE(enabled(command, Administrator, none)) << int(command);
}

// One idle station and one ticket station are selected, so that the commands for the current
// station, for the selected stations and for all stations each have a target.
TEST_F(CommandAvailabilityTest, WithoutStationCommandsNoCommandReachesAStationFromAnyMenu)
{
    const StationSelection selection = select({u"idle"_s}, {u"kiosk"_s});
    for (MainCommand command : StationCommandsOfEveryMenu) {
        // With all rights every station command is enabled, and taking away only arStationCommands
        // disables each one.
        EXPECT_TRUE(enabled(command, Administrator, selection)) << int(command);
        EXPECT_FALSE(enabled(command, allBut(arStationCommands), selection)) << int(command);
    }
}

TEST_F(CommandAvailabilityTest, BeforeTheFirstLoginOnlyClosingIsEnabled)
{
    // A running session, a ticket station, flat rates and orders are all present, so no command is
    // disabled merely for lack of something to act on.
    const StationSelection everything = select({u"payLater"_s}, {u"kiosk"_s});
    const Context everythingShown{.stationsPageShown = true, .flatRatesExist = true, .ordersListed = true};
    // Walks every value from 0 up to MainCommandCount − 1, casting each to a MainCommand; this
    // covers every command only as long as the enum's values run without gaps from 0.
    for (int value = 0; value < MainCommandCount; ++value) {
        const auto command = MainCommand(value);
        // Only the two close commands are allowed under the rights before the first login.
        EXPECT_EQ(enabled(command, TAccessRights::BeforeLogin(), everything, everythingShown), command == miClose || command == miTrayClose)
            << value;
    }
}

} // namespace
