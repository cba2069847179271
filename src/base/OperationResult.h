#pragma once

#include <QString>

#include <utility>

// What an operator's action came to: done, or nothing of it done and why, for the console to show.
struct OperationResult
{
    bool Done = true;
    QString Error;

    static OperationResult failed(QString error) { return {false, std::move(error)}; }
    explicit operator bool() const { return Done; }
};
