/*
 * Tests EmployeeNameList as a Qt item model of employee names filled by reload, with
 * QAbstractItemModelTester failing fatally on any breach of the model rules.
 */
#include "accounts/EmployeeNameList.h"

#include "data/DataSetFixture.h"

#include <QAbstractItemModelTester>

namespace {

class EmployeeNameListTest : public DataSetFixture
{
protected:
    EmployeeNameList names;
    QAbstractItemModelTester tester{&names, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(EmployeeNameListTest, OffersEveryEmployeeInTableOrderWithTheirIds)
{
    // Rows come back by EmployeeID, not in insertion order: row 1 is Kim with ID 2 and row 2 is
    // Kim with ID 4. A repeated name stays as two rows.
    sql("INSERT INTO Employees (EmployeeID, UserName) VALUES (1, 'Administrator'), (4, 'Kim'), (2, 'Kim')");
    names.reload(dataSet);

    ASSERT_EQ(names.rowCount(), 3);
    const auto at = [this](int row, int role) { return names.data(names.index(row), role); };
    EXPECT_EQ(at(1, Qt::DisplayRole).toString(), QStringLiteral("Kim"));
    EXPECT_EQ(at(1, Qt::UserRole).toInt(), 2);
    EXPECT_EQ(names.employeeId(2), 4);
    // A row past the end gives ID 0.
    EXPECT_EQ(names.employeeId(3), 0);
}

TEST_F(EmployeeNameListTest, PreselectsTheEmployeeLoggedInLastElseTheFirst)
{
    // Before any reload there are no rows, so nothing can be preselected.
    EXPECT_EQ(names.preselectedRow(0), -1);
    sql("INSERT INTO Employees (EmployeeID, UserName) VALUES (1, 'Administrator'), (2, 'Kim'), (3, 'Zoe')");
    names.reload(dataSet);

    EXPECT_EQ(names.preselectedRow(3), 2);
    EXPECT_EQ(names.preselectedRow(0), 0); // nobody yet
    EXPECT_EQ(names.preselectedRow(7), 0); // deleted since
}

} // namespace
