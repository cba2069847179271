#pragma once

#include <QMainWindow>

#include <memory>

class TClient;
class TServer;

namespace Ui {
class MainWindow;
}

// The console's main window. It shows the state of the station server it is given: the port it
// listens on and how many of its stations are connected, kept up to date from the server's events.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(TServer &server, QWidget *parent = nullptr);
    ~MainWindow() override;

private:
    // leaving is a station on its way out of the server's list, not counted any longer.
    void showServerState(const TClient *leaving = nullptr);

    TServer &m_server;
    std::unique_ptr<Ui::MainWindow> m_ui;
};
