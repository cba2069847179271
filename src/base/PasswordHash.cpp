#include "base/PasswordHash.h"

#include "base/TextUtils.h"
#include "base/Windows1252.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace PasswordHash {

namespace {

constexpr int LegacyDigestLength = 32;

void initialise()
{
    // Idempotent and thread-safe; picks the fastest implementation of the processor once.
    if (sodium_init() < 0)
        throw std::runtime_error("the password hash library could not be initialised");
}

bool isLegacyDigest(QStringView stored)
{
    if (stored.size() != LegacyDigestLength)
        return false;
    return std::all_of(stored.begin(), stored.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

// Constant-time, so that how far a guess matched a stored digest cannot be timed.
bool sameDigest(QStringView given, QStringView stored)
{
    const QByteArray a = given.toLatin1().toLower();
    const QByteArray b = stored.toLatin1().toLower();
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString hash(QStringView password)
{
    initialise();
    const QByteArray bytes = Windows1252::encode(password);
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(stored, bytes.constData(), quint64(bytes.size()), Passes, MemoryBytes, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("a password could not be hashed: out of memory");
    return QString::fromLatin1(stored);
}

Verdict verify(QStringView password, QStringView stored)
{
    const QStringView trimmed = stored.trimmed();
    if (isLegacyDigest(trimmed)) {
        const bool matches = sameDigest(PasswordDigest(password), trimmed);
        return {matches, matches};
    }
    // The library reads a NUL-terminated text of bounded length; anything longer is no hash of ours.
    const QByteArray text = trimmed.toLatin1();
    if (!trimmed.startsWith(u"$argon2id$") || text.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return {};
    initialise();
    const QByteArray bytes = Windows1252::encode(password);
    if (crypto_pwhash_str_verify(text.constData(), bytes.constData(), quint64(bytes.size())) != 0)
        return {};
    return {true, crypto_pwhash_str_needs_rehash(text.constData(), Passes, MemoryBytes) != 0};
}

} // namespace PasswordHash
