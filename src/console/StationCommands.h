#pragma once

#include "base/Enums.h"
#include "base/OperationResult.h"
#include "console/MainCommand.h"
#include "texts/TextId.h"

#include <QList>

#include <optional>

class StationSelection;
class TClient;

// The main window's commands that act on stations, and the question asked before each. The window
// asks the text of questionOf(command), when there is one, as a Yes/No question, and on Yes (or
// without a question) calls run(command, selection); commands that open a window of their own are
// the window's.
class StationCommands final
{
public:
    // The text of the question asked before the command (Texts::Main); none for a command run
    // without asking. btnDeleteOrder is asked too, and run by OrdersModel::deleteOrder.
    static std::optional<TextId> questionOf(MainCommand command);

    // The stations the command acts on: the current station, the selected, all or idle stations or
    // ticket stations, and of them only those connected where the command goes to the station. Empty
    // for a command that does not act on stations.
    static QList<TClient *> stationsOf(MainCommand command, const StationSelection &selection);

    // Runs a command on its stations (stationsOf):
    // - shut down, restart, log off Windows and close the client program, on every station listed;
    // - on the current station: start a pay-later or guest session, continue, log out or cancel the
    //   session, bill it (bltEnd), sell products into it (bltProduct) or add credit (addMoneyBillType).
    // Fails, doing nothing, for any other command, without a station, or when a change of the
    // session could not be stored.
    static OperationResult run(MainCommand command, const StationSelection &selection);

    // The bill that adds credit to the station's session: bltMinutes for a prepaid session,
    // bltCredit for a user or code session, bltNone (nothing to add to) for any other or none.
    static TBillType addMoneyBillType(const TClient &client);
};
