#pragma once

#include <QString>

// The system's digest of a password: MD5 over the Windows-1252 bytes of the text, as 32 lower-case
// hexadecimal characters. A password typed at the console and the same one sent by a station give
// the same digest.
QString PasswordDigest(QStringView password);

// A new GUID in the 38-character braced registry form, upper case: "{6B10F972-7F82-...}".
QString NewGuidText();
// Whether a text has the braced registry form of a GUID (either letter case).
bool IsGuidText(QStringView text);

// Length characters, each a digit, a lower-case or an upper-case letter with equal chance for the
// three kinds and within each kind. Drawn from the operating system's secure generator: the codes
// are worth money.
QString RandomCode(int length);
