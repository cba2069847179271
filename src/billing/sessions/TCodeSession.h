#pragma once

#include "billing/sessions/TAccountSession.h"
#include "data/TCodeItem.h"

// A customer logged in with a prepaid code: the session runs down the code's credit. A code that
// has been used counts as sold.
class TCodeSession : public TAccountSession<TCodeItem>
{
public:
    static std::unique_ptr<TCodeSession> Create(const Clock &clock, int codeId);
    static std::unique_ptr<TCodeSession> CreateFromItem(const Clock &clock, const TSessionItem &stored);

    TCodeItem &CodeItem() { return AccountItem(); }

    // Takes over what the code window changed on the code while it is online, and saves it; the
    // credit stays the session's.
    void ApplyCodeEdit(const TCodeItem &edited);

    TAccountType AccountType() const override;
    QString AccountName() const override;

protected:
    friend class TSession;
    explicit TCodeSession(const Clock &clock);

    void LoadAccountRow(TkxDataSet &dataSet, TCodeItem &target) override;
    void SaveAccountRow(TkxDataSet &dataSet, const TCodeItem &source, AccountRowStamp &stamp) override;
    void TakeOverAccount(TCodeItem &loaded) override;
};
