/*
 * Nests batches through a depth counter on the data set. Each constructor raises it, and the
 * commit that brings it back to zero calls CommitBatch and runs the actions queued on the data
 * set. The failure flag, the error and the actions live on the data set, so fail() in an inner
 * batch reaches the outer commit. Without a data set, the batch keeps its own flag, reason and
 * actions.
 */
#include "data/WriteBatch.h"

#include "data/TkxDataSet.h"

#include <utility>

WriteBatch::WriteBatch(TkxDataSet *dataSet)
    : m_dataSet(dataSet)
{
    if (m_dataSet)
        ++m_dataSet->m_batchDepth;
}

WriteBatch::~WriteBatch()
{
    commit();
}

bool WriteBatch::commit()
{
    // Repeat calls, including the destructor's, return the first result without lowering the depth
    // again.
    if (m_ended)
        return m_committed;
    m_ended = true;
    if (!m_dataSet) {
        m_committed = !m_failed;
        for (const auto &action : std::exchange(m_whenStored, {}))
            action(m_committed);
        return m_committed;
    }
    // Example: an outer and an inner batch raise the depth to 2. The inner commit lowers it to 1
    // and only reports the shared failure flag. The outer commit lowers it to 0 and really
    // commits.
    if (--m_dataSet->m_batchDepth == 0) {
        m_committed = m_dataSet->CommitBatch();
        // The queue is emptied before the actions run, so an action queued from inside one waits
        // for a later batch.
        for (const auto &action : std::exchange(m_dataSet->m_whenStored, {}))
            action(m_committed);
    } else {
        m_committed = !m_dataSet->m_batchFailed;
    }
    return m_committed;
}

void WriteBatch::fail(const QString &reason)
{
    if (m_ended)
        return;
    if (!m_dataSet) {
        m_failed = true;
        m_failure = reason;
        return;
    }
    m_dataSet->m_batchFailed = true;
    m_dataSet->m_storeError = reason;
}

QString WriteBatch::Error() const
{
    if (m_committed)
        return {};
    return m_dataSet ? m_dataSet->StoreError() : m_failure;
}

void WriteBatch::whenStored(std::function<void(bool stored)> action)
{
    // Once the batch has ended, the action runs immediately with the result that is already known.
    if (m_ended)
        action(m_committed);
    else if (m_dataSet)
        m_dataSet->m_whenStored.push_back(std::move(action));
    else
        m_whenStored.push_back(std::move(action));
}
