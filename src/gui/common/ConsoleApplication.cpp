/*
 * Routes every event delivery through QApplication::notify inside a try block. A std::exception
 * escaping a handler is logged with its message, and the event counts as not handled, so the event
 * loop keeps running.
 */
#include "gui/common/ConsoleApplication.h"

#include <exception>

ConsoleApplication::ConsoleApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

ConsoleApplication::~ConsoleApplication() = default;

bool ConsoleApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        qWarning("an operation was abandoned: %s", error.what());
        return false;
    }
}
