#pragma once

#include <QString>

#include <cstddef>

// How the passwords of user accounts and employees are kept: Argon2id with a random salt, in the
// self-describing text form that names its parameters ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"),
// over the password's Windows-1252 bytes, so that a password typed at the console and the same one
// sent by a station match. Digests stored before (PasswordDigest, unsalted MD5) still verify and
// ask to be replaced.
//
// The cost is what one verification on the event loop's thread may take while every station waits
// for its tick: 19 MiB and two passes take about 11 ms on an idle core (docs/LIMITS.md).
namespace PasswordHash {

// Argon2id's memory in bytes and its passes over it.
inline constexpr std::size_t MemoryBytes = 19 * 1024 * 1024;
inline constexpr unsigned long long Passes = 2;

struct Verdict
{
    bool Matches = false;
    // The password matched a stored form weaker than hash() makes now: store hash() instead.
    bool NeedsRehash = false;
};

// A new stored form of the password, with a salt of its own. Throws std::runtime_error when the
// memory cannot be had.
QString hash(QStringView password);
// Whether the password is the one stored. A stored text of no known form never matches.
Verdict verify(QStringView password, QStringView stored);

} // namespace PasswordHash
