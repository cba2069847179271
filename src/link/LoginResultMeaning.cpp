/*
 * Maps a login result byte to an English phrase by a linear search of a constant table of code and
 * text pairs. A byte found in no entry gets a fixed fallback phrase instead of an error.
 */
#include "link/LoginResultMeaning.h"

namespace {

struct Meaning
{
    TLoginResult code;
    const char *text;
};

using enum TLoginResult;

// Each entry pairs one TLoginResult with its text. A code left out of this table is reported as
// not known, so each new result code needs its own entry here.
constexpr Meaning Meanings[] = {
    {lrSuccess, "success"},
    {lrUnknownUser, "unknown user name"},
    {lrWrongPassword, "wrong password"},
    {lrUnknownCode, "unknown prepaid code"},
    {lrCreditBelowMinPrice, "the credit does not reach the tariff's minimum price"},
    {lrNoCredit, "no credit left"},
    {lrNotActive, "the account or code is not active"},
    {lrExpired, "the account or code has expired"},
    {lrInUse, "the account or code is in use by another session"},
    {lrStationHasSession, "the station already has a session"},
    {lrFlatRateNotFound, "flat rate not found"},
    {lrNoDatabase, "no database connection"},
    {lrGuidConnected, "a station with this GUID is already connected"},
    {lrCodeCreditBelowMinPrice, "the prepaid code's credit does not reach the minimum price"},
    {lrCodeNoCredit, "the prepaid code has no credit left"},
    {lrCodeNotActive, "the prepaid code is not active"},
    {lrCodeExpired, "the prepaid code has expired"},
    {lrCodeInUse, "the prepaid code is in use by another session"},
    {lrAccountCreateFailed, "creating the user account failed"},
};

} // namespace

QString LoginResultMeaning(quint8 code)
{
    for (const Meaning &meaning : Meanings) {
        // Comparing as bytes lets the quint8 overload and the TLoginResult overload give the same
        // answer.
        if (quint8(meaning.code) == code)
            return QString::fromLatin1(meaning.text);
    }
    return QStringLiteral("not a known result code");
}
