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
    if (m_ended)
        return m_committed;
    m_ended = true;
    if (!m_dataSet) {
        for (const auto &action : std::exchange(m_whenStored, {}))
            action(true);
        return m_committed;
    }
    if (--m_dataSet->m_batchDepth == 0) {
        m_committed = m_dataSet->CommitBatch();
        for (const auto &action : std::exchange(m_dataSet->m_whenStored, {}))
            action(m_committed);
    }
    return m_committed;
}

void WriteBatch::whenStored(std::function<void(bool stored)> action)
{
    if (m_ended)
        action(m_committed);
    else if (m_dataSet)
        m_dataSet->m_whenStored.push_back(std::move(action));
    else
        m_whenStored.push_back(std::move(action));
}
