#include "base/Windows1252.h"
#include "common/QtPrinters.h"
#include "DocumentSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each folder of the test data is one case: its input.xml, read and written again, gives its
// expected.xml byte for byte, in the locale its file "locale" names (the C locale otherwise).
const QDir DataFolder(QStringLiteral(PROFILES_TEST_DATA));

std::vector<QString> caseNames()
{
    const QStringList names = DataFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return {names.begin(), names.end()};
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class GoldenDocument : public testing::TestWithParam<QString>
{
};

TEST_P(GoldenDocument, ReadingAndWritingGivesTheExpectedBytes)
{
    const QDir folder(DataFolder.filePath(GetParam()));
    const QByteArray localeName = contentOf(folder.filePath(QStringLiteral("locale"))).trimmed();
    const QByteArray expected = contentOf(folder.filePath(QStringLiteral("expected.xml")));
    ASSERT_FALSE(expected.isEmpty());

    TKorvaneDocument document(localeName.isEmpty() ? QLocale::c() : QLocale(QString::fromLatin1(localeName)));
    const QString input = Windows1252::decode(contentOf(folder.filePath(QStringLiteral("input.xml"))));
    ASSERT_TRUE(document.setXML(QString(input).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')));
    // As text, so that a failure shows the lines that differ.
    EXPECT_EQ(document.XMLText().toStdString(), Windows1252::decode(expected).toStdString());
    EXPECT_EQ(Windows1252::encode(document.XMLText()), expected);
}

INSTANTIATE_TEST_SUITE_P(Data, GoldenDocument, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<QString> &info) {
                             return QString(info.param).replace(u'-', u'_').toStdString();
                         });

} // namespace
