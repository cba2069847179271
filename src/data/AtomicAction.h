#pragma once

#include "base/OperationResult.h"

#include <functional>

class TkxDataSet;

// Runs an operator's action as one transaction: all of its writes are stored or none. A write that
// fails or an error thrown midway fails the whole, and Revert then puts back what the action
// changed in memory, so that nothing in memory runs ahead of the database. Inside a longer batch
// the result is that of the batch so far; should the batch fail later, putting memory back is the
// enclosing step's.
OperationResult RunAtomically(TkxDataSet *dataSet, const std::function<void()> &action, const std::function<void()> &revert = {});
