// The console: the café's operator window over the station server it runs.

#include "base/Clock.h"
#include "console/ServerCommandLine.h"
#include "console/ServerLog.h"
#include "console/ServerRuntime.h"
#include "gui/main/MainWindow.h"
#include "platform/NullSoundPlayer.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    ServerLog::installLineFormat();

    ServerCommandLine commandLine(QStringLiteral("Quillon console: the café's operator window, serving its stations."));
    ServerOptions options;
    if (!commandLine.parse(QApplication::arguments(), options))
        return 2;

    const SystemClock systemClock;
    NullSoundPlayer sounds;
    const ServerRuntime::Start started = ServerRuntime::start(options, systemClock, sounds);
    if (!started.runtime) {
        qCritical("%s", qUtf8Printable(started.error));
        QMessageBox::critical(nullptr, QApplication::applicationName(), started.error);
        return 1;
    }

    MainWindow window(started.runtime->server());
    window.show();
    const int status = QApplication::exec();
    started.runtime->stop();
    return status;
}
