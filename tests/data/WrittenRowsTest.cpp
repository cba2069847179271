/*
 * Tests WrittenRows, which remembers the field values written to a row, keyed by table and row id,
 * over a raw SQLite handle. `holds` answers true when the given fields match what was remembered.
 * It answers false when they differ and nullopt when that table and row, or that many columns,
 * were never remembered. Each `remember` returns a nonzero write number that `holdsWrite` checks.
 * A change to a remembered row by any statement on the connection, or a `clear`, forgets it.
 */
#include "base/DateTime.h"
#include "data/WrittenRows.h"

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

namespace {

// A time of day and another in the same second.
const TDateTime Moment = DateTime::encodeTime(10, 0, 31, 250);
// Moment and MomentInSecond lie 250 ms apart within the same second, 10:00:31.
const TDateTime MomentInSecond = DateTime::encodeTime(10, 0, 31, 0);

// Only the LastSeen field carries a match mode, so only that time is compared to the second or
// exactly.
Sql::Fields accountRow(Sql::Value credit, Sql::Value name, Sql::Value lastSeen, Sql::Match lastSeenMatch)
{
    return {{"Credit", std::move(credit)}, {"UserName", std::move(name)}, {"LastSeen", std::move(lastSeen), lastSeenMatch}};
}

TEST(WrittenRows, TellsWhetherTheFieldsMatchWhatWasRemembered)
{
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE);
    WrittenRows rows(db.getHandle());
    const Sql::Fields remembered = accountRow(500, QStringLiteral("anna"), Moment, Sql::Match::ToTheSecond);
    rows.remember("UserAccounts", 7, remembered);

    const struct
    {
        const char *what;
        const char *table;
        qint64 rowId;
        Sql::Fields fields;
        // The expected answer from holds: nullopt when there is nothing remembered to compare
        // with.
        std::optional<bool> holds;
    } cases[] = {
        {"the same", "UserAccounts", 7, remembered, true},
        {"a time in the same second", "UserAccounts", 7, accountRow(500, QStringLiteral("anna"), MomentInSecond, Sql::Match::ToTheSecond), true},
        {"a time in the same second matched exactly", "UserAccounts", 7, accountRow(500, QStringLiteral("anna"), MomentInSecond, Sql::Match::Exact), false},
        {"another number", "UserAccounts", 7, accountRow(501, QStringLiteral("anna"), Moment, Sql::Match::ToTheSecond), false},
        {"another text", "UserAccounts", 7, accountRow(500, QStringLiteral("annA"), Moment, Sql::Match::ToTheSecond), false},
        {"a longer text", "UserAccounts", 7, accountRow(500, QStringLiteral("anna "), Moment, Sql::Match::ToTheSecond), false},
        {"null for a text", "UserAccounts", 7, accountRow(500, Sql::null, Moment, Sql::Match::ToTheSecond), false},
        {"a number for a time", "UserAccounts", 7, accountRow(500, QStringLiteral("anna"), 46369, Sql::Match::ToTheSecond), false},
        {"fewer columns", "UserAccounts", 7, {{"Credit", 500}}, std::nullopt},
        {"other columns", "UserAccounts", 7, {{"Debit", 500}, {"UserName", QStringLiteral("anna")}, {"LastSeen", Moment}}, false},
        {"another row", "UserAccounts", 8, remembered, std::nullopt},
        {"another table", "CodeAccounts", 7, remembered, std::nullopt},
    };
    // Each case runs against the one remembered row (UserAccounts, 7). The "what" text names the
    // failing case.
    for (const auto &c : cases)
        EXPECT_EQ(rows.holds(c.table, c.rowId, c.fields), c.holds) << c.what;
}

// Two accounts, 7 and 8, stored with the same credit.
class WrittenAccounts : public testing::Test
{
protected:
    WrittenAccounts()
    {
        // The table holds the two rows for real, so that a later UPDATE changes rows the database
        // has.
        db.exec("CREATE TABLE UserAccounts (UserID INTEGER PRIMARY KEY, Credit INTEGER)");
        db.exec("INSERT INTO UserAccounts VALUES (7, 500), (8, 500)");
    }

    SQLite::Database db{":memory:", SQLite::OPEN_READWRITE};
    WrittenRows rows{db.getHandle()};
    const Sql::Fields fields = {{"Credit", 500}};
};

// A plain exec on the same connection, outside WrittenRows, is enough for it to forget the changed
// row.
TEST_F(WrittenAccounts, ForgetsARowThatAnyStatementChanges)
{
    rows.remember("UserAccounts", 7, fields);
    rows.remember("UserAccounts", 8, fields);

    db.exec("UPDATE UserAccounts SET Credit = 400 WHERE UserID = 7");
    // Row 7 was changed, so nothing is remembered for it any more. Row 8 was not touched and still
    // matches.
    EXPECT_EQ(rows.holds("UserAccounts", 7, fields), std::nullopt);
    EXPECT_EQ(rows.holds("UserAccounts", 8, fields), true);
}

TEST_F(WrittenAccounts, NumbersEveryWriteAndKnowsWhichOneARowIsFrom)
{
    const quint64 first = rows.remember("UserAccounts", 7, fields);
    const quint64 other = rows.remember("UserAccounts", 8, fields);
    // A write number is never 0, so a holder that starts at 0 shows whether holds filled it in.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, other);
    quint64 holding = 0;
    EXPECT_EQ(rows.holds("UserAccounts", 7, fields, &holding), true);
    EXPECT_EQ(holding, first);
    EXPECT_TRUE(rows.holdsWrite("UserAccounts", 7, first));
    EXPECT_FALSE(rows.holdsWrite("UserAccounts", 7, other));
    // The same row id in another table is another row.
    EXPECT_FALSE(rows.holdsWrite("Sessions", 7, first));

    // The same values written again are another write.
    const quint64 again = rows.remember("UserAccounts", 7, fields);
    // Remembering row 7 again replaces its write number, so the earlier number no longer matches.
    EXPECT_FALSE(rows.holdsWrite("UserAccounts", 7, first));
    EXPECT_TRUE(rows.holdsWrite("UserAccounts", 7, again));

    // The UPDATE writes the same value that was already stored, yet row 8 is still forgotten: any
    // statement that touches the row counts.
    db.exec("UPDATE UserAccounts SET Credit = 500 WHERE UserID = 8");
    EXPECT_FALSE(rows.holdsWrite("UserAccounts", 8, other));
    rows.clear();
    EXPECT_FALSE(rows.holdsWrite("UserAccounts", 7, again));
}

} // namespace
