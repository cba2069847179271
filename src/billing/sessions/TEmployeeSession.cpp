#include "billing/sessions/TEmployeeSession.h"

#include "data/TkxDataSet.h"

TEmployeeSession::TEmployeeSession(const Clock &clock) : TPostPaidSession(clock, TSessionType::stEmployee) {}

std::unique_ptr<TEmployeeSession> TEmployeeSession::Create(const Clock &clock, int EmployeeId)
{
    return NewAccountSession<TEmployeeSession>(clock, EmployeeId);
}

std::unique_ptr<TEmployeeSession> TEmployeeSession::CreateFromItem(const Clock &clock, const TSessionItem &Stored)
{
    return RestoredSession<TEmployeeSession>(clock, Stored);
}

void TEmployeeSession::InitObjects()
{
    TPostPaidSession::InitObjects();
    m_employeeItem = std::make_unique<TEmployeeItem>();
}

void TEmployeeSession::LoadAccount()
{
    if (DataSet())
        LoadAccountGuarded("employee", [this] { DataSet()->LoadEmployee(Item().AccountId(), *m_employeeItem); });
    // Staff time is free.
    LoadPricing(-1);
}

void TEmployeeSession::HandleMessage(QByteArrayView Payload)
{
    const std::optional<TStationMessageType> type = MessageType(Payload);
    if (!type || !HandleHistoryMessage(*type))
        TPostPaidSession::HandleMessage(Payload);
}

TAccountType TEmployeeSession::AccountType() const
{
    return TAccountType::atEmployee;
}

QString TEmployeeSession::AccountName() const
{
    return m_employeeItem->UserName();
}
