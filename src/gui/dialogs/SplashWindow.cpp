/*
 * Sets up a frameless splash-screen widget from its Designer form, fills in the version line from
 * the application's version and centres the window on the primary screen. showStatus only replaces
 * the text of the status label.
 */
#include "gui/dialogs/SplashWindow.h"

#include "gui/common/SetUpUi.h"

#include "ui_SplashWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_ui(SetUpUi<Ui::SplashWindow>(this))
{
    // The style sheet paints the background of the window itself only with this.
    setAttribute(Qt::WA_StyledBackground);
    const QString version = QCoreApplication::applicationVersion();
    // An empty application version leaves the version label blank rather than showing the bare
    // word.
    m_ui->lbVersion->setText(version.isEmpty() ? QString() : tr("Version %1").arg(version));
    // The window is centred in the screen's available geometry, which leaves out task bars;
    // without a primary screen it stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::showStatus(const QString &text)
{
    m_ui->lbStatus->setText(text);
}
