#pragma once

#include <QtGlobal>

// Every command of the console's main window whose availability follows rules: the tool buttons,
// the station list's popup menu, the menus of the menu bar, the ticket station commands and the
// orders page. Values are named after their controls; a command offered in a menu and in a popup
// (the ticket station commands) is one value.
enum class MainCommand : quint8 {
    // Tool bar. All but btnCashSales act on the current station.
    btnStartPostpaidSession,
    btnStartPrepaidSession,
    btnAddMoney,
    btnSwap,
    btnCashSales,
    btnBillSession,

    // Station popup menu: the current station and its session.
    miStartPostpaidSession,
    miStartPrepaidSession,
    miStartGuestSession,
    miLoginUser,
    miLoginCode,
    // The flat-rate submenu and its two entries.
    siFlatRate,
    miUserFlatRate,
    miCodeFlatRate,
    miAddMoney,
    miSellProducts,
    miBillSession,
    miLogOutSession,
    miContinueSession,
    miCancelSession,
    miShutdownCurrentTerminal,
    miRestartCurrentTerminal,
    miLogOffWindows,
    miCloseKorvane,
    miSendMessage,

    // "Arbeitsschicht" and the tray menu.
    miClose,
    miTrayClose,
    miLanguage,
    // "Bearbeiten".
    miProfiles,
    miClients,
    miUserAccounts,
    miPrepaidCodes,
    miEmployees,
    miProducts,
    miSetting,
    // "Aufgaben" and its station submenu.
    miCreateNewUserAccount,
    miSendMessageToSelectedClients,
    miSendMessageToAllClients,
    miShutdownSelectedTerminals,
    miRestartSelectedTerminals,
    miShutdownAllTerminals,
    miRestartAllTerminals,
    miShutdownUnusedTerminals,
    miRestartUnusedTerminals,
    // Ticket stations, in the "Aufgaben" submenu and the ticket station list's popup menu.
    miShutdownSelectedTicketStations,
    miRestartSelectedTicketStations,
    miLogOffSelectedTicketStations,
    miCloseSelectedTicketStations,
    miShutdownAllTicketStations,
    miRestartAllTicketStations,
    miLogOffAllTicketStations,
    miCloseAllTicketStations,
    // "Finanzen".
    miReceipts,
    miTransactionsStatistic,
    miLoginStatistic,
    miTurnoverStatistic,
    miDeleteStatistic,
    // "Datenbank".
    miArchiveDatabase,
    miRestoreDataBase,
    miOptimizeDatabase,

    // Orders page: bill the selected order, delete it.
    btnApplyOrder,
    btnDeleteOrder,
};

// For tables of every command.
inline constexpr int MainCommandCount = int(MainCommand::btnDeleteOrder) + 1;
