/*
 * Runs a user account's or a prepaid code's credit through a prepaid session, for TUserItem and
 * TCodeItem alike. InitObjects creates the account object, LoadAccount fills it through the kind's
 * LoadAccountRow and TakeOverAccount and then sets the tariff and credit, and SaveState copies the
 * session's LastCredit into the account and writes it through SaveAccountRow with the session's
 * stamp.
 */
#include "billing/sessions/TAccountSession.h"

#include "data/TCodeItem.h"
#include "data/TkxDataSet.h"
#include "data/TUserItem.h"

#include <algorithm>

template<typename Account>
void TAccountSession<Account>::InitObjects()
{
    // The base objects come first; the account object must exist before LoadAccount, SaveState or
    // AccountItem use it.
    TPrePaidSession::InitObjects();
    m_account = std::make_unique<Account>();
}

template<typename Account>
void TAccountSession<Account>::LoadAccount()
{
    Account &account = *m_account;
    if (TkxDataSet *dataSet = DataSet())
        LoadAccountGuarded("account", [&] { LoadAccountRow(*dataSet, account); });
    TakeOverAccount(account);
    account.setLastLogin(Item().StartTime());
    if (account.FirstLogin() == 0)
        account.setFirstLogin(Now());
    setNoLimitCredit(account.NoLimitCredit());
    LoadPricing(account.PricingId());
    // A new session starts with the account's credit; a restored one also gets what was paid into
    // the account while the console was away.
    Item().setStartCredit(account.Credit() - Item().LastCredit() + Item().StartCredit());
    // Needs both the tariff and the start credit set just above.
    RecalcPaidMinutes();
}

template<typename Account>
int TAccountSession<Account>::BillableMinutes()
{
    const int used = UsedMinutes();
    // With 30 paid minutes, 45 used bills 30 and 20 used bills 20; with no paid minutes every used
    // minute counts.
    return PaidMinutes() != 0 ? std::min(PaidMinutes(), used) : used;
}

template<typename Account>
TWareTypes TAccountSession<Account>::GetWareTypes()
{
    if (InFinalBill())
        return SessionWareTypes;
    return SessionWareTypes | TWareTypes{TWareType::wtCredit};
}

template<typename Account>
void TAccountSession<Account>::HandleMessage(QByteArrayView payload)
{
    const std::optional<TStationMessageType> type = MessageType(payload);
    if (!type || !HandleHistoryMessage(*type))
        TPrePaidSession::HandleMessage(payload);
}

template<typename Account>
void TAccountSession<Account>::SaveState()
{
    // While the clock is held nothing is written, neither the session nor the account.
    if (ClockHeld())
        return;
    TPrePaidSession::SaveState();
    m_account->setCredit(Item().LastCredit());
    SaveAccount();
}

template<typename Account>
void TAccountSession<Account>::SaveAccount()
{
    if (TkxDataSet *dataSet = DataSet())
        SaveAccountRow(*dataSet, *m_account, m_accountStamp);
}

// The only two account kinds this template is built for.
template class TAccountSession<TUserItem>;
template class TAccountSession<TCodeItem>;
