/*
 * Wraps the action in a WriteBatch and turns a thrown std::exception into a batch failure. When
 * the commit fails, it runs revert, if one was given, and returns the batch's error.
 */
#include "data/AtomicAction.h"

#include "data/WriteBatch.h"

#include <exception>

OperationResult RunAtomically(TkxDataSet *dataSet, const std::function<void()> &action, const std::function<void()> &revert)
{
    WriteBatch batch(dataSet);
    try {
        action();
    } catch (const std::exception &error) {
        batch.fail(QString::fromUtf8(error.what()));
    }
    if (batch.commit())
        return {};
    if (revert)
        revert();
    return OperationResult::failed(batch.Error());
}
