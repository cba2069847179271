#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class TkxDataSet;

// Groups the writes of one step (a station's message, a station's tick) into one transaction: a
// crash or power cut leaves all of them or none, and what the step confirms is sent only after
// commit() returned true. A batch inside another joins the outer one; the transaction opens with
// the first write, so a step that writes nothing costs nothing.
class WriteBatch final
{
public:
    // Without a data set there is nothing to group.
    explicit WriteBatch(TkxDataSet *dataSet);
    // Commits when commit() was not called: a step that failed half-way keeps what it wrote, as
    // each write on its own would have.
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;

    // Ends the batch; the outermost one commits. False when a write of the batch or its commit
    // failed (or, for a batch inside another, when the enclosing one has failed so far): every
    // write of the batch is undone. Later calls return the first result.
    bool commit();
    // Fails the batch, and the one it is part of: the commit undoes every write of it. For an
    // error that ends a step midway, when what it wrote so far must not stay on its own.
    void fail(const QString &reason);
    // Why the batch failed, once its commit returned false.
    QString Error() const;

    // Runs once the outermost batch has ended (at once when this one has), with whether its commit
    // stored the writes (true without a data set): the confirmations of an inner step wait for the
    // transaction that really reaches the disk.
    void whenStored(std::function<void(bool stored)> action);

private:
    QPointer<TkxDataSet> m_dataSet;
    bool m_ended = false;
    bool m_committed = true;
    // Without a data set only fail() fails the batch.
    bool m_failed = false;
    QString m_failure;
    // Without a data set there is no outer batch to hand the actions to.
    std::vector<std::function<void(bool)>> m_whenStored;
};
