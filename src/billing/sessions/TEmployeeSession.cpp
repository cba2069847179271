/*
 * Runs an employee's session on the pay-later base with no tariff. The employee row is read only
 * when a data set exists; otherwise AccountName reads an empty item.
 */
#include "billing/sessions/TEmployeeSession.h"

#include "data/TkxDataSet.h"

TEmployeeSession::TEmployeeSession(const Clock &clock) : TPostPaidSession(clock, TSessionType::stEmployee) {}

std::unique_ptr<TEmployeeSession> TEmployeeSession::Create(const Clock &clock, int employeeId)
{
    return NewAccountSession<TEmployeeSession>(clock, employeeId);
}

std::unique_ptr<TEmployeeSession> TEmployeeSession::CreateFromItem(const Clock &clock, const TSessionItem &stored)
{
    return RestoredSession<TEmployeeSession>(clock, stored);
}

void TEmployeeSession::InitObjects()
{
    TPostPaidSession::InitObjects();
    m_employeeItem = std::make_unique<TEmployeeItem>();
}

void TEmployeeSession::LoadAccount()
{
    // Without a data set the item stays empty, but the tariff is still cleared below.
    if (DataSet())
        LoadAccountGuarded("employee", [this] { DataSet()->LoadEmployee(Item().AccountId(), *m_employeeItem); });
    // Staff time is free.
    LoadPricing(-1);
}

void TEmployeeSession::HandleMessage(QByteArrayView payload)
{
    const std::optional<TStationMessageType> type = MessageType(payload);
    // History and statement requests are answered first; any other message goes to the pay-later
    // handling.
    if (!type || !HandleHistoryMessage(*type))
        TPostPaidSession::HandleMessage(payload);
}

TAccountType TEmployeeSession::AccountType() const
{
    return TAccountType::atEmployee;
}

QString TEmployeeSession::AccountName() const
{
    return m_employeeItem->UserName();
}
