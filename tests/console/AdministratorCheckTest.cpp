// Who may run the console on a data directory: exactly one warning, or none.

#include "console/AdministratorCheck.h"

#include "platform/DataDirectoryAccess.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Answers both directory questions from fixed flags, and fails the test if it is asked about any
// directory other than the one the check was given.
class FakeDataDirectoryAccess final : public DataDirectoryAccess
{
public:
    FakeDataDirectoryAccess(bool writable, bool fileWorks)
        : m_writable(writable)
        , m_fileWorks(fileWorks)
    {
    }

    bool isWritable(const QString &directory) const override
    {
        EXPECT_EQ(directory, QStringLiteral("/srv/quillon"));
        return m_writable;
    }
    bool canCreateAndRemoveFile(const QString &directory) const override
    {
        EXPECT_EQ(directory, QStringLiteral("/srv/quillon"));
        return m_fileWorks;
    }

private:
    bool m_writable;
    bool m_fileWorks;
};

// Whether the directory is writable decides first: if it is not, the answer is the administrator
// message, whatever creating a file would do. A writable directory where a file cannot be created
// and removed gets the rights message, and when both work the refusal is an empty QString.
TEST(AdministratorCheck, AUserWhoMayNotWriteTheDirectoryIsToldExactlyOnce)
{
    struct Case
    {
        bool writable;
        bool fileWorks;
        QString refusal;
    };
    // The trailing blank is part of the expected text, and the comparison is exact.
    const QString notAdministrator = QStringLiteral("You must be logged in as an administrator when running this program ");
    const QString noRights = QStringLiteral(
        "You must run the Quillon program with administrator rights. Right click on the program, and click on \"Run as administrator\"");
    const Case cases[] = {
        {true, true, QString()},
        {false, true, notAdministrator},
        {false, false, notAdministrator},
        {true, false, noRights},
    };
    for (const Case &c : cases) {
        // Each failure is labelled with the case's two flags.
        SCOPED_TRACE(testing::Message() << "writable " << c.writable << ", a file works " << c.fileWorks);
        EXPECT_EQ(AdministratorCheck::refusal(FakeDataDirectoryAccess(c.writable, c.fileWorks), QStringLiteral("/srv/quillon")), c.refusal);
    }
}

} // namespace
