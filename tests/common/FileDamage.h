#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// What a failing disk or a stray write leaves: `pages` pages in the middle of a database file
// overwritten with garbage, the rest of the file intact.
inline void OverwriteMiddlePages(const QString &filePath, int pages, int pageSize = 4096)
{
    QFile file(filePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 4 * pages * pageSize) << "too small a file to damage in its middle";
    ASSERT_TRUE(file.seek(file.size() / 2 / pageSize * pageSize));
    const QByteArray garbage(pages * pageSize, '\x5a');
    ASSERT_EQ(file.write(garbage), garbage.size());
}

// The whole content of a file, to show that something left it as it was.
inline QByteArray FileBytes(const QString &filePath)
{
    QFile file(filePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
