// The console's application object: after start-up, an error in a handler costs that operation
// only.

#include "gui/common/ConsoleApplication.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QStringList warnings;

void CollectWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings.append(message);
}

// Two zero-delay timers fire in the order they were queued, so the second one running shows that
// the event loop outlived the exception thrown by the first.
TEST(ConsoleApplication, AnErrorInAHandlerAbandonsThatOperationIsLoggedAndTheLoopGoesOn)
{
    // The test's main must have created a ConsoleApplication; otherwise the check below would be
    // testing Qt's own handling of exceptions.
    ASSERT_NE(qobject_cast<ConsoleApplication *>(QCoreApplication::instance()), nullptr);
    warnings.clear();
    // Every warning is captured until the previous handler is restored. That happens before the
    // comparison, so a failing check still prints through the usual handler.
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
    bool after = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("the station is gone"); });
    QTimer::singleShot(0, [&after] { after = true; });

    // Waits up to 10000 ms. The flag turns true only if the loop keeps dispatching after the
    // throwing handler.
    EXPECT_TRUE(QTest::qWaitFor([&after] { return after; }, 10000));
    qInstallMessageHandler(previous);
    // Exactly one warning is expected, holding the exception's message after the fixed prefix. A
    // second warning or a different text fails the test.
    EXPECT_EQ(warnings, QStringList{QStringLiteral("an operation was abandoned: the station is gone")});
}

} // namespace
