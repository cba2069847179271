#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>

// The lines of a file descriptor (standard input: a terminal, a pipe or a file), delivered on the
// event loop as they arrive, so that the station keeps talking to the server while it waits for
// the next line. Texts are UTF-8; a final line without a line break counts too.
class InputLines final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InputLines)

public:
    explicit InputLines(int fileDescriptor, QObject *parent = nullptr);

    static bool isTerminal(int fileDescriptor);

signals:
    void lineRead(const QString &line);
    // The end of the input (or an error reading it); no line follows.
    void ended();

private:
    void readAvailable();
    void emitCompleteLines();

    int m_fileDescriptor;
    QSocketNotifier m_notifier;
    QByteArray m_buffer;
};
