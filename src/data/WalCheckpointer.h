#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

// Copies the write-ahead log of a connection back into the database file on a thread of its own.
// Left to itself, SQLite does this inside whichever commit grows the log past its limit, writing
// and syncing the database file while the event loop waits: the login or the tick that happens to
// make that commit takes many times as long as the others. With a checkpointer, a commit only asks
// for a checkpoint, and a second connection runs it on the thread; it is passive, so it neither
// waits for the writing connection nor makes it wait.
//
// Should the thread fall far behind, or have no connection of its own, the committing connection
// checkpoints as SQLite would, so that the log stays bounded.
class WalCheckpointer final
{
public:
    // SQLite's own default.
    static constexpr int DefaultPagesPerCheckpoint = 1000;

    // Takes over the connection's automatic checkpoints for as long as it lives; filePath is the
    // connection's database file.
    WalCheckpointer(sqlite3 *connection, const std::string &filePath, int pagesPerCheckpoint = DefaultPagesPerCheckpoint);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer &) = delete;
    WalCheckpointer &operator=(const WalCheckpointer &) = delete;

    // Whether the thread has a connection to checkpoint with.
    bool runsOnItsOwnThread() const { return m_ownConnection != nullptr; }
    // Blocks until every checkpoint asked for so far has run; the number run on the thread.
    int waitUntilIdle();

private:
    // How far the log may outgrow the checkpoint size before the committing connection checkpoints
    // by itself.
    static constexpr int FallBehindFactor = 10;

    static int committed(void *checkpointer, sqlite3 *connection, const char *database, int pages);
    void run();

    sqlite3 *m_connection;
    sqlite3 *m_ownConnection = nullptr;
    int m_pagesPerCheckpoint;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_requested = false;
    bool m_running = false;
    bool m_stopping = false;
    int m_checkpointsRun = 0;
    std::thread m_thread;
};
