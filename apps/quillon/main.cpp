// The console: the café's operator window over the station server it runs.

#include "base/Clock.h"
#include "base/MessageMonitorList.h"
#include "base/Notifications.h"
#include "console/AdministratorCheck.h"
#include "console/ServerCommandLine.h"
#include "console/ServerLog.h"
#include "console/ServerRuntime.h"
#include "gui/common/ConsoleApplication.h"
#include "gui/dialogs/AdministratorPasswordDialog.h"
#include "gui/dialogs/SplashWindow.h"
#include "gui/ConsoleWindows.h"
#include "gui/main/MainWindow.h"
#include "platform/FileSystemDataDirectoryAccess.h"
#include "platform/QtSoundPlayer.h"
#include "platform/TerminationSignals.h"
#include "platform/XdgAutostartRegistration.h"

#include <QMessageBox>
#include <QSessionManager>
#include <QTimer>

#include <exception>
#include <optional>

namespace {

// The splash window stays at least this long, so that it can be read.
constexpr int DefaultSplashMs = 2000;

// The splash window's shortest time on screen: --splash-ms, else QUILLON_SPLASH_MS, else the
// default; nothing (after saying why) when the value given is no number of milliseconds.
std::optional<int> SplashMinimum(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    const bool fromOption = parser.isSet(option);
    const QString value = fromOption ? parser.value(option) : qEnvironmentVariable("QUILLON_SPLASH_MS");
    if (!fromOption && value.isEmpty())
        return DefaultSplashMs;
    bool valid = false;
    const int milliseconds = value.toInt(&valid);
    if (!valid || milliseconds < 0) {
        qCritical("%s: \"%s\" is not a number of milliseconds", fromOption ? "--splash-ms" : "QUILLON_SPLASH_MS", qUtf8Printable(value));
        return std::nullopt;
    }
    return milliseconds;
}

// The administrator's password for a new data directory, typed twice; nothing when the operator
// cancels.
std::optional<QString> AskAdministratorPassword()
{
    AdministratorPasswordDialog dialog;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

// What ends a start that went wrong. The report stays on this machine: it goes to the log and to
// the operator, nowhere else.
int ShowProblem(const QString &message)
{
    qCritical("%s", qUtf8Printable(message));
    QMessageBox::critical(nullptr, QApplication::applicationName(),
                          QStringLiteral("Quillon has encountered a problem and needs to close.\n\"%1\"").arg(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    ConsoleApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    ServerLog::installLineFormat();

    ServerCommandLine commandLine(QStringLiteral("Quillon console: the café's operator window, serving its stations."));
    QCommandLineOption splashOption(QStringLiteral("splash-ms"), QStringLiteral("Shortest time the splash window shows."), QStringLiteral("MS"));
    splashOption.setFlags(QCommandLineOption::HiddenFromHelp);
    commandLine.parser().addOption(splashOption);
    ServerOptions options;
    if (!commandLine.parse(QApplication::arguments(), options))
        return 2;
    const std::optional<int> splashMinimum = SplashMinimum(commandLine.parser(), splashOption);
    if (!splashMinimum)
        return 2;

    if (const QString refusal = AdministratorCheck::refusal(FileSystemDataDirectoryAccess(), options.dataDirectory); !refusal.isEmpty()) {
        qCritical("%s", qUtf8Printable(refusal));
        QMessageBox::warning(nullptr, QApplication::applicationName(), refusal);
        return 1;
    }

    // Ending the process, the end of the desktop session among them, asks nobody: open sessions
    // stay in the database and come back at the next start. exit() ends the dialogs of the start-up
    // too; a request met while no event loop runs is remembered.
    bool closing = false;
    const auto endNow = [&closing] {
        closing = true;
        QCoreApplication::exit(0);
    };
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app, [endNow](int signalNumber) {
        qInfo("signal %d: closing", signalNumber);
        endNow();
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [endNow](QSessionManager &) {
        qInfo("the desktop session ends: closing");
        endNow();
    });

    const SystemClock systemClock;
    QtSoundPlayer sounds;
    SplashWindow splash;
    QTimer splashShown;
    splashShown.setSingleShot(true);

    const auto fail = [&splash](const QString &message) {
        splash.close();
        return ShowProblem(message);
    };
    ServerRuntime::Start started;
    std::unique_ptr<ConsoleWindows> windows;
    try {
        // Stations are served from the first employee login on, which the main window runs.
        options.serveAtStart = false;
        options.askAdministratorPassword = AskAdministratorPassword;
        options.onOpening = [&] {
            splash.show();
            splashShown.start(*splashMinimum);
            QApplication::processEvents();
        };
        started = ServerRuntime::start(options, systemClock, sounds);
        switch (started.outcome) {
        case ServerRuntime::Start::Outcome::Started:
            break;
        case ServerRuntime::Start::Outcome::HeldElsewhere:
        case ServerRuntime::Start::Outcome::Cancelled:
            // The directory is served already, or the operator chose not to make it: nothing to
            // show.
            qInfo("%s", qUtf8Printable(started.error));
            return 0;
        case ServerRuntime::Start::Outcome::Failed:
            return fail(started.error);
        }
        const bool autostart = XdgAutostartRegistration().isRegistered(QCoreApplication::applicationFilePath());
        windows = std::make_unique<ConsoleWindows>(*started.runtime, systemClock, autostart);
        started.runtime->notifications().broadcast(Notifications::LanguageChanged);
    } catch (const std::exception &error) {
        windows.reset();
        return fail(QString::fromUtf8(error.what()));
    }

    // The program ends by the main window's explicit close (or from outside), never because its
    // last window was hidden in the notification area.
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindow &window = windows->mainWindow();
    QObject::connect(&window, &MainWindow::exitRequested, &app, endNow);
    QObject::connect(&window, &MainWindow::firstShown, &splash, &QWidget::close);
    // The start-up is done when the event loop runs, so the splash's time alone decides.
    QObject::connect(&splashShown, &QTimer::timeout, &window, &QWidget::show);
    const int status = closing ? 0 : QApplication::exec();
    windows.reset();
    started.runtime->stop();
    return status;
}
