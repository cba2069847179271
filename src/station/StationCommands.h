#pragma once

#include "base/DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One command of the station simulator, ready to run: a message to send, or one of the
// simulator's own steps.
struct StationCommand
{
    enum class Action {
        Send, // send payload to the server
        Wait, // wait for the next message of one of messageTypes, at most milliseconds
        Sleep, // let milliseconds pass
        Print, // print text
        Help, // print the list of commands
        Quit,
    };

    Action action = Action::Send;
    QByteArray payload;
    QList<quint8> messageTypes;
    int milliseconds = 0;
    QString text;
};

// What a command takes from the station that runs it.
struct StationCommandContext
{
    QString stationName; // the sender of the station's messages
    TDateTime now = 0; // the date of a sale that names none
};

// A parsed command, or the error that explains why the words are not one.
struct StationCommandParse
{
    std::optional<StationCommand> command;
    QString error;
};

// The command language of the station simulator: one command a line, each station request by a
// name of its own ("login-user anna secret", "prepaid 2.50", "wait smResult 5").
namespace StationCommands {

// How long a wait that names no time waits.
inline constexpr int DefaultWaitMilliseconds = 10000;

// The words of one script line. Blanks separate words; double quotes keep blanks inside a word
// (\" and \\ stand for a quote and a backslash in them); a word that starts with '#' starts a
// comment. An unterminated quote sets *error and yields no words.
QStringList splitLine(QStringView line, QString *error);

// Command-line arguments hold several commands separated by the word ";".
QList<QStringList> splitArguments(const QStringList &arguments);

// The command that the words (a command name and its arguments) stand for.
StationCommandParse parse(const QStringList &words, const StationCommandContext &context);

// Every command with its arguments and a short description, one a line.
QString help();

} // namespace StationCommands
