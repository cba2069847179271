/*
 * Moves WAL checkpoints off the committing connection. The constructor opens a second connection
 * on the same file, starts a thread with it, and installs committed() as the connection's WAL
 * hook. After each commit, committed() either sets a request for run() or checkpoints inline.
 * run() takes the request, checkpoints outside the lock, and counts the round. One mutex guards
 * the flags and the count. m_changed wakes run() on a request and wakes waitUntilIdle() when a
 * round ends.
 */
#include "data/WalCheckpointer.h"

#include <QtGlobal>

#include <sqlite3.h>

WalCheckpointer::WalCheckpointer(sqlite3 *connection, const std::string &filePath, int pagesPerCheckpoint)
    : m_connection(connection)
    , m_pagesPerCheckpoint(pagesPerCheckpoint)
{
    // Either failure leaves m_ownConnection null. Then no thread starts and committed() always
    // checkpoints on the committing connection. FULL makes each checkpoint sync the database file.
    if (sqlite3_open_v2(filePath.c_str(), &m_ownConnection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK
        || sqlite3_exec(m_ownConnection, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        qWarning("the database log is copied back by the committing connection: %s", sqlite3_errmsg(m_ownConnection));
        sqlite3_close(m_ownConnection);
        m_ownConnection = nullptr;
    }
    if (m_ownConnection)
        m_thread = std::thread(&WalCheckpointer::run, this);
    // Replaces SQLite's automatic checkpoints, which are a hook of the same kind.
    sqlite3_wal_hook(m_connection, &WalCheckpointer::committed, this);
}

WalCheckpointer::~WalCheckpointer()
{
    // SQLite's own checkpoints again, for whatever the connection commits after this.
    sqlite3_wal_autocheckpoint(m_connection, DefaultPagesPerCheckpoint);
    // m_stopping is set under the lock, so run() cannot miss it between its check and its wait. A
    // request still pending at this point is dropped, because run() tests m_stopping first.
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    // This runs after the join, since run() may still be using this connection. When opening
    // failed, the pointer is null, which sqlite3_close accepts.
    sqlite3_close(m_ownConnection);
}

int WalCheckpointer::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    // Waits until no request is pending and no round is running, so any request made before the
    // call has been served.
    m_changed.wait(lock, [this] { return !m_requested && !m_running; });
    return m_checkpointsRun;
}

int WalCheckpointer::committed(void *checkpointer, sqlite3 *connection, const char *database, int pages)
{
    auto &self = *static_cast<WalCheckpointer *>(checkpointer);
    // With the default 1000 pages, a log of 999 pages does nothing. 1000 to 9999 pages asks the
    // thread. 10000 or more pages (1000 times FallBehindFactor 10) checkpoints here, as does any
    // size of 1000 or more when there is no own connection.
    if (pages < self.m_pagesPerCheckpoint)
        return SQLITE_OK;
    if (!self.m_ownConnection || pages >= self.m_pagesPerCheckpoint * FallBehindFactor) {
        // The commit has released its lock: checkpointing here is what SQLite itself would do.
        sqlite3_wal_checkpoint_v2(connection, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }
    {
        const std::lock_guard lock(self.m_mutex);
        // Requests made before run() wakes merge into one round.
        self.m_requested = true;
    }
    self.m_changed.notify_all();
    return SQLITE_OK;
}

void WalCheckpointer::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_requested || m_stopping; });
        if (m_stopping)
            return;
        // The flag is cleared before the checkpoint, so a commit during it asks for another round.
        // m_running keeps waitUntilIdle() waiting in the meantime.
        m_requested = false;
        m_running = true;
        // The lock is released so committed() never waits for a checkpoint in progress.
        lock.unlock();
        // Busy only means a checkpoint of another connection runs; the next commit asks again.
        const int result = sqlite3_wal_checkpoint_v2(m_ownConnection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (result != SQLITE_OK && result != SQLITE_BUSY)
            qWarning("copying the database log back failed: %s", sqlite3_errstr(result));
        lock.lock();
        m_running = false;
        // A round counts even when it failed or was busy.
        ++m_checkpointsRun;
        m_changed.notify_all();
    }
}
