#pragma once

#include "base/Clock.h"
#include "base/MessageMonitorList.h"
#include "texts/Languages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh languages folder with the notification list the texts report to and the clock that
// paces their looks at the files.
struct LanguageFolder
{
    QTemporaryDir dir;
    MessageMonitorList notifications;
    ManualClock clock;

    QString path(const QString &fileName) const { return QDir(dir.path()).filePath(fileName); }

    void write(const QString &fileName, const QByteArray &contents) const
    {
        QFile file(path(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(contents), contents.size());
    }

    // A languages object on this folder with `language` stored as the current one.
    std::unique_ptr<Languages> open(const QString &language)
    {
        if (!language.isEmpty())
            write(QStringLiteral("Language"), "[Language]\nCurrentLanguage=" + language.toUtf8() + '\n');
        return std::make_unique<Languages>(dir.path(), notifications, clock);
    }
};
