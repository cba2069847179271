/*
 * Gives GoogleTest PrintTo overloads for QString, QByteArray and QStringList, so a failed
 * expectation shows texts in quotes, bytes as hex separated by blanks, and lists joined by commas.
 */
#pragma once

// Lets GoogleTest print Qt values readably in failure messages.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << "bytes[" << bytes.toHex(' ').toStdString() << ']';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}
