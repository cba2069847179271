/*
 * Holds the data directory through an exclusive, non-blocking flock on a lock file inside it,
 * whose descriptor stays open until the object is destroyed, so the system drops the lock however
 * the process ends. Once locked, the file records the process id and short program name, which a
 * refused caller reads back to name the holder.
 */
#include "platform/FileDataDirectoryLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// "quillon-server (pid 1234)" from what the holder recorded; a holder that has not recorded itself
// yet is just another process.
QString holderOf(int descriptor)
{
    char buffer[256];
    // Reads at most 256 bytes from offset 0; a record "812 quillon-server" splits into "812" and
    // "quillon-server", giving "quillon-server (pid 812)".
    const ssize_t length = ::pread(descriptor, buffer, sizeof buffer, 0);
    const QStringList fields = length > 0 ? QString::fromUtf8(buffer, length).simplified().split(u' ') : QStringList();
    bool isNumber = false;
    const qint64 pid = fields.value(0).toLongLong(&isNumber);
    if (fields.size() < 2 || !isNumber)
        return QStringLiteral("another process");
    return QStringLiteral("%1 (pid %2)").arg(fields.mid(1).join(u' ')).arg(pid);
}

} // namespace

FileDataDirectoryLock::FileDataDirectoryLock(const QString &directory)
    : m_directory(directory)
{
}

FileDataDirectoryLock::~FileDataDirectoryLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString FileDataDirectoryLock::acquire()
{
    m_heldElsewhere = false;
    // Already held by this object: acquiring again succeeds without touching the file.
    if (m_descriptor >= 0)
        return {};
    const QString path = QDir(m_directory).filePath(QString::fromLatin1(FileName));
    // A planted link must not make the holder's record overwrite another file.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Failing to open is a failure, not a refusal: heldElsewhere() stays false.
    if (descriptor < 0)
        return QStringLiteral("cannot open the lock file %1: %2").arg(path, systemError(errno));
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // Only EWOULDBLOCK means another process holds the lock; any other error is a failure.
        m_heldElsewhere = error == EWOULDBLOCK;
        const QString refusal = m_heldElsewhere
            ? QStringLiteral("the data directory %1 is served by %2 already").arg(m_directory, holderOf(descriptor))
            : QStringLiteral("cannot lock %1: %2").arg(path, systemError(error));
        ::close(descriptor);
        return refusal;
    }
    // A directory that cannot take these few bytes cannot take the database's writes either.
    const QByteArray record = QByteArray::number(qint64(::getpid())) + ' ' + program_invocation_short_name + '\n';
    // Truncating first drops a longer record left by an earlier holder.
    if (::ftruncate(descriptor, 0) != 0 || ::pwrite(descriptor, record.constData(), size_t(record.size()), 0) != record.size()) {
        const QString failure = QStringLiteral("cannot write the lock file %1: %2").arg(path, systemError(errno));
        ::close(descriptor);
        return failure;
    }
    m_descriptor = descriptor;
    return {};
}
