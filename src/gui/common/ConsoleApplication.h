#pragma once

#include <QApplication>

// The console's application object. Once the console runs, an error that escapes an event's
// handler abandons that operation only: it is logged and goes no further, with no dialog, and the
// console carries on serving.
class ConsoleApplication final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConsoleApplication)

public:
    ConsoleApplication(int &argc, char **argv);
    ~ConsoleApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;
};
