#pragma once

#include "link/FrameAssembler.h"

#include <QtGlobal>

#include <chrono>
#include <limits>

// The bounds that keep a broken or hostile peer, or many of them, from exhausting the server's
// memory, descriptors or time. Each is chosen far from what a real station does, so that no real
// station (nor thousands of them reconnecting at once after a restart) is ever refused;
// docs/LIMITS.md gives the reasoning. Tests shorten the times.
struct ConnectionLimits
{
    // The largest payload of a connection that no hello has admitted yet. The hello is 142 bytes;
    // nothing else a station may send before it matters to the server.
    qint64 unadmittedMaxPayload = 1024;
    // The largest payload of an admitted station.
    qint64 admittedMaxPayload = FrameAssembler::DefaultMaxPayloadSize;
    // A connection that no hello has admitted this long after it was accepted is closed. A real
    // station says hello as soon as it is connected.
    std::chrono::milliseconds helloTimeout = std::chrono::seconds(60);
    // Connections accepted, and connections closed for want of a hello, in one turn of the event
    // loop; the rest follow in the next turns, so that a crowd arriving or timing out at once does
    // not hold up the tick.
    int connectionsPerTurn = 64;
    // At most this many connections wait for their hello. One more closes the one that has waited
    // longest: a real station is admitted within moments, so the oldest waiting connection is the
    // likeliest to be idle, and a peer that fills the list cannot lock real stations out.
    qsizetype maxUnadmitted = 8192;
    // Once bytes of a frame are buffered, the frame must be complete within this time (restarted by
    // every frame that completes), so that a peer dripping a frame cannot hold its buffer for good.
    std::chrono::milliseconds frameTimeout = std::chrono::seconds(60);
    // Frames of one connection handled in one turn of the event loop; the rest wait, unread, for
    // the next turn, so that a flooding station cannot hold up the tick or the other stations.
    int framesPerTurn = 32;
    // A station that does not read what it is sent is dropped once this much waits to be sent,
    // beyond what the system's buffers hold. Its ticks alone would take hours to fill it, and the
    // watchdog drops a silent station long before.
    qint64 maxUnsentBytes = 4 * 1024 * 1024;
    // The same before admission, when the only answer is a short refusal.
    qint64 unadmittedMaxUnsentBytes = 4 * 1024;
    // Frames of one connection handled within one rate window; beyond them the connection is not
    // read until the window is over. A real station sends a keep-alive a second and a request now
    // and then; a flood is held back by the network instead of taking the server's time.
    int framesPerRateWindow = 1000;
    std::chrono::milliseconds rateWindow = std::chrono::seconds(1);
    // How much of a connection's stream is taken from the system in one turn.
    qint64 readChunkSize = 16 * 1024;
    // Connections the system completes and queues before the server accepts them. Thousands of
    // stations reconnect at the same moment after a restart; a short queue would make the system
    // drop their connection attempts, which the stations then retry only seconds later. The system
    // caps it (net.core.somaxconn).
    int listenBacklog = 4096;
    // Open connections at most; at the bound accepting pauses until one closes, and the next
    // connection attempts wait in the listen queue. The server sets it below its open-file limit,
    // because accepting without a free descriptor fails at once again and again.
    qsizetype maxConnections = std::numeric_limits<qsizetype>::max();
    // After accepting failed otherwise, accepting is paused this long.
    std::chrono::milliseconds acceptRetryDelay = std::chrono::seconds(1);
};

// Why the server closed a connection on its own.
enum class ConnectionDrop {
    // No hello admitted it within helloTimeout.
    HelloTimeout,
    // maxUnadmitted connections were waiting for their hello and a newer one came.
    TooManyUnadmitted,
    // A header announced a payload length of zero or less, or beyond the connection's maximum.
    InvalidFrameLength,
    // A frame was not completed within frameTimeout.
    FrameTimeout,
    // The peer does not read what it is sent (maxUnsentBytes).
    UnreadOutput,
};
