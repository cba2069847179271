#pragma once

#include "billing/sessions/TPostPaidSession.h"
#include "data/TEmployeeItem.h"

// An employee using a station: the time costs nothing, and the employee's history and statement
// can be read at the station.
class TEmployeeSession final : public TPostPaidSession
{
public:
    static std::unique_ptr<TEmployeeSession> Create(const Clock &clock, int employeeId);
    static std::unique_ptr<TEmployeeSession> CreateFromItem(const Clock &clock, const TSessionItem &stored);

    TEmployeeItem &EmployeeItem() { return *m_employeeItem; }

    void LoadAccount() override;
    void HandleMessage(QByteArrayView payload) override;
    TAccountType AccountType() const override;
    QString AccountName() const override;

protected:
    void InitObjects() override;

private:
    friend class TSession;
    explicit TEmployeeSession(const Clock &clock);

    std::unique_ptr<TEmployeeItem> m_employeeItem;
};
