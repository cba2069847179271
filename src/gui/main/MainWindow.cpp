#include "gui/main/MainWindow.h"

#include "server/TClient.h"
#include "server/TServer.h"

#include "ui_MainWindow.h"

#include <algorithm>

MainWindow::MainWindow(TServer &server, QWidget *parent)
    : QMainWindow(parent)
    , m_server(server)
    , m_ui(std::make_unique<Ui::MainWindow>())
{
    m_ui->setupUi(this);
    const auto update = [this] { showServerState(); };
    connect(&server, &TServer::newClient, this, update);
    connect(&server, &TServer::clientConnect, this, update);
    connect(&server, &TServer::clientDisconnect, this, update);
    connect(&server, &TServer::clientRemove, this, [this](TClient *client) { showServerState(client); });
    showServerState();
}

MainWindow::~MainWindow() = default;

void MainWindow::showServerState(const TClient *leaving)
{
    m_ui->lbPort->setText(m_server.Active() ? QString::number(m_server.ListeningPort()) : tr("not listening"));
    const QList<TClient *> &clients = m_server.Clients();
    const auto counted = [leaving](const TClient *client) { return client != leaving; };
    const auto stations = std::count_if(clients.begin(), clients.end(), counted);
    const auto connected = std::count_if(clients.begin(), clients.end(), [&](const TClient *client) { return counted(client) && client->Connected(); });
    m_ui->lbStations->setText(tr("%1 of %2").arg(connected).arg(stations));
}
