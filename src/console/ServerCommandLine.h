#pragma once

#include "console/ServerOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

// The command line of both programs: the server's options (--data-dir, --port, --listen,
// --no-announce, --hello-timeout, --frame-timeout) and --help. A program adds options of its own
// to parser() before parse().
class ServerCommandLine final
{
    Q_DISABLE_COPY_MOVE(ServerCommandLine)

public:
    explicit ServerCommandLine(const QString &description);

    QCommandLineParser &parser() { return m_parser; }

    // Reads the arguments into options, the data directory resolved (ResolveDataDirectory) and the
    // administrator's password taken from QUILLON_ADMIN_PASSWORD. False after logging each mistake
    // as an error naming the option and what it should be (a usage error: nothing is created or
    // locked). With --help it prints the help and ends the program.
    bool parse(const QStringList &arguments, ServerOptions &options);

private:
    // The mistakes in the arguments; empty when options holds them.
    QStringList read(const QStringList &arguments, ServerOptions &options);

    QCommandLineParser m_parser;
    QCommandLineOption m_helpOption;
    QCommandLineOption m_dataDirOption;
    QCommandLineOption m_portOption;
    QCommandLineOption m_listenOption;
    QCommandLineOption m_noAnnounceOption;
    QCommandLineOption m_helloTimeoutOption;
    QCommandLineOption m_frameTimeoutOption;
};
