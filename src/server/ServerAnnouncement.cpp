#include "server/ServerAnnouncement.h"

#include "billing/sessions/SessionServer.h"

ServerAnnouncement::ServerAnnouncement(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(Interval);
    connect(&m_timer, &QTimer::timeout, this, &ServerAnnouncement::Announce);
}

void ServerAnnouncement::setActive(bool value)
{
    if (value)
        m_timer.start();
    else
        m_timer.stop();
}

void ServerAnnouncement::Announce()
{
    const QByteArray datagram = ServerGuid.toLatin1();
    // The datagram to this computer reaches a station running beside the server even where
    // broadcasts do not come back to their sender.
    for (const QHostAddress &address : {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::Broadcast)}) {
        if (m_socket.writeDatagram(datagram, address, m_port) != datagram.size())
            return;
    }
}
