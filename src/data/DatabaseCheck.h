#pragma once

#include <QString>

// What a database file found at start is fit for, found before anything writes to it: a file that
// is damaged, newer than the program, read-only, or lacks its default rows while holding data is
// refused whole, so that no migration or default row changes a file the operator has to rescue.
// The check reads each page once (a quick check, not a full integrity check), so that it stays
// fast on a large file.
struct DatabaseCheck
{
    enum class Verdict {
        Usable, // serve it, upgrading an older schema
        New, // no file, or one that holds no data at all: made anew
        Refused, // see problem
    };

    static DatabaseCheck ofFile(const QString &filePath);

    Verdict verdict = Verdict::Usable;
    // Why it is refused, as the end of a sentence about the file ("it is damaged: ...").
    QString problem;
};
