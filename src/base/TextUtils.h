#pragma once

#include <QString>

// The digest passwords were kept as before PasswordHash: MD5 over the Windows-1252 bytes of the
// text, as 32 lower-case hexadecimal characters. Only to recognise those still stored.
QString PasswordDigest(QStringView password);

// A new GUID in the 38-character braced registry form, upper case: "{6B10F972-7F82-...}".
QString NewGuidText();
// Whether a text has the braced registry form of a GUID (either letter case).
bool IsGuidText(QStringView text);

// Length characters, each a digit, a lower-case or an upper-case letter with equal chance for the
// three kinds and within each kind. Drawn from the operating system's secure generator: the codes
// are worth money.
QString RandomCode(int length);
