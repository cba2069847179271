#pragma once

#include "base/MessageMonitorList.h"
#include "texts/Languages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh languages folder with the notification list the texts report to.
struct LanguageFolder
{
    QTemporaryDir dir;
    MessageMonitorList notifications;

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
        return std::make_unique<Languages>(dir.path(), notifications);
    }
};
