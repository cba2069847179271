#pragma once

struct sqlite3;

// What the database engine must offer besides standard SQL, registered on every connection:
//
// - the collation QUILLON_NOCASE, with which every text column is declared: comparisons ignore
//   letter case for every letter a station or the console can send (Windows-1252 and beyond),
//   so "JÖRG" finds "jörg";
// - like(pattern, text[, escape]) with the same folding (SQLite's own folds ASCII only);
// - DateValue(t): the day of a time, as a time at midnight;
// - Hour(t): the hour of the day, 0 to 23;
// - StatisticTime(t): the time as "yyyy.MM.dd hh:mm:ss", the text form the statistics compare;
// - SecondsBetween(earlier, later): whole seconds from one time to the other, negative when the
//   second lies before the first.
// NULL arguments give NULL.
void RegisterSqlFunctions(sqlite3 *connection);

inline constexpr char TextCollation[] = "QUILLON_NOCASE";
