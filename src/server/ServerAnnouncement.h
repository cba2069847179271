#pragma once

#include <QObject>
#include <QTimer>
#include <QUdpSocket>

// How stations find the server: every 5 seconds one UDP datagram holding the server GUID as its 38
// ASCII characters (no length, no terminator), sent to this computer and broadcast to the local
// network, both on port 7469.
class ServerAnnouncement final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerAnnouncement)

public:
    static constexpr int Interval = 5000;
    static constexpr quint16 DefaultPort = 7469;

    explicit ServerAnnouncement(QObject *parent = nullptr);

    // The UDP port the stations listen on.
    quint16 Port() const { return m_port; }
    void setPort(quint16 value) { m_port = value; }

    bool Active() const { return m_timer.isActive(); }
    // Starting announces every Interval milliseconds, the first time one interval from now.
    void setActive(bool value);

    // Sends the datagram once: to this computer, then to the broadcast address. A failed send ends
    // the announcement (the broadcast is not tried after a failed first send); failures are not
    // reported, the next announcement simply tries again.
    void Announce();

private:
    QTimer m_timer;
    QUdpSocket m_socket;
    quint16 m_port = DefaultPort;
};
