/*
 * Turns the bytes of a file descriptor into lines. Each notification of readable data does one
 * read, appends it to a buffer and emits every complete line as UTF-8. At the end of input or on a
 * read error, the notifier is switched off, an unterminated rest is emitted as a last line, and
 * ended follows.
 */
#include "station/InputLines.h"

#include <cerrno>
#include <unistd.h>

InputLines::InputLines(int fileDescriptor, QObject *parent)
    : QObject(parent)
    , m_fileDescriptor(fileDescriptor)
    , m_notifier(fileDescriptor, QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &InputLines::readAvailable);
}

bool InputLines::isTerminal(int fileDescriptor)
{
    return ::isatty(fileDescriptor) == 1;
}

void InputLines::readAvailable()
{
    char chunk[4096];
    // One read a notification: it returns what is there without blocking, and the event loop
    // gets its turn between chunks.
    const ssize_t count = ::read(m_fileDescriptor, chunk, sizeof chunk);
    // Interrupted and would-block reads are not an end, since the notifier fires again when data
    // comes.
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count > 0) {
        m_buffer.append(chunk, count);
        emitCompleteLines();
        return;
    }
    m_notifier.setEnabled(false);
    if (!m_buffer.isEmpty())
        emit lineRead(QString::fromUtf8(std::exchange(m_buffer, QByteArray())));
    emit ended();
}

void InputLines::emitCompleteLines()
{
    qsizetype start = 0;
    // A CR before the LF is dropped, so "a\r\nb\n" gives "a" and "b". Only the consumed prefix is
    // removed afterwards, which keeps a partial line for the next chunk.
    for (qsizetype end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n', start)) {
        QByteArrayView line = QByteArrayView(m_buffer).sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        start = end + 1;
        emit lineRead(QString::fromUtf8(line));
    }
    m_buffer.remove(0, start);
}
