#pragma once

// What the console's windows get (ConsoleContext) over a server running in this process on a fresh
// data directory, with dialogs that record what they were asked and answer in the operator's place.

#include "accounts/EmployeeLogin.h"
#include "base/Clock.h"
#include "console/ServerRuntime.h"
#include "data/Database.h"
#include "data/TDBConnection.h"
#include "gui/common/ConsoleContext.h"
#include "gui/dialogs/OperatorDialogs.h"
#include "platform/NullSoundPlayer.h"
#include "server/TServer.h"
#include "texts/Languages.h"

#include "common/Sql.h"
#include "console/TestServerOptions.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

// Records every dialog and answers each with `answer`.
class RecordingDialogs final : public OperatorDialogs
{
public:
    struct Shown
    {
        QString text;
        TDialogKind kind;
        Buttons buttons;
    };

    TDialogResult ShowDialog(const QString &text, TDialogKind kind, Buttons buttons) override
    {
        shown.append({text, kind, buttons});
        return answer;
    }

    QList<Shown> shown;
    TDialogResult answer = TDialogResult::drOk;
};

class ConsoleFixture : public ::testing::Test, public SqlAccess
{
protected:
    // serveAtStart false: the server waits for ServerRuntime::activateServer, as in the console
    // before the first login.
    explicit ConsoleFixture(bool serveAtStart = true)
        : started(ServerRuntime::start(options(root.filePath(QStringLiteral("quillon")), serveAtStart), clock, sounds))
    {
    }

    static ServerOptions options(const QString &dataDirectory, bool serveAtStart)
    {
        ServerOptions options = TestServerOptions(dataDirectory);
        options.serveAtStart = serveAtStart;
        return options;
    }

    // The fixture cannot be made without its server: the test fails with why it did not start.
    static ServerRuntime &running(const ServerRuntime::Start &start)
    {
        if (!start.runtime)
            throw std::runtime_error(start.error.toStdString());
        return *start.runtime;
    }

    TServer &server() { return runtime.server(); }
    SQLite::Database &db() override { return runtime.database().database()->connection(); }
    void setLanguage(const char *name) { runtime.languages().setLanguage(QString::fromLatin1(name)); }

    QTemporaryDir root;
    ManualClock clock{DateTime::fromDate(QDate(2026, 3, 2)) + DateTime::encodeTime(10, 15, 0)};
    NullSoundPlayer sounds;
    ServerRuntime::Start started;
    ServerRuntime &runtime = running(started);
    EmployeeLogin employee;
    RecordingDialogs dialogs;
    ConsoleContext context{runtime.server(), runtime.dataSet(), runtime.languages(), runtime.notifications(), employee, dialogs, clock};
};
