/*
 * Builds rights records. BeforeLogin() sets only the close-program flag. FromText() maps each
 * stored position to its entry through entryAtPosition().
 */
#include "accounts/TAccessRights.h"

namespace {

// The entry a stored position fills: 1 to 23 their own, 24 the language menu.
TAccessRight entryAtPosition(int position)
{
    return position == TAccessRights::StoredPositions ? TAccessRight::arLanguage : TAccessRight(position);
}

} // namespace

TAccessRights TAccessRights::BeforeLogin()
{
    TAccessRights rights;
    rights.m_granted[index(TAccessRight::arCloseProgram)] = true;
    return rights;
}

TAccessRights TAccessRights::FromText(QStringView accessRights)
{
    TAccessRights rights;
    // Characters past position 24 are ignored, and rights a shorter text does not reach stay
    // false.
    const int positions = int(std::min<qsizetype>(accessRights.size(), StoredPositions));
    for (int position = 1; position <= positions; ++position)
        rights.m_granted[index(entryAtPosition(position))] = accessRights[position - 1] == u'1';
    return rights;
}
