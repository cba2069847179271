#include "WriteBatch.h"

#include "TkxDataSet.h"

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
    if (m_dataSet && --m_dataSet->m_batchDepth == 0)
        m_committed = m_dataSet->CommitBatch();
    return m_committed;
}
