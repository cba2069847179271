// A station whose Clients row is deleted while it is connected: it starts and books nothing, and
// the next reload of the settings or the station list lets it go.

#include "billing/sessions/TSession.h"
#include "link/StationMessages.h"
#include "ServerFixture.h"

namespace {

using enum TStationMessageType;
using enum TLoginResult;

// One request sent by a station whose row was deleted, named for test output.
struct DeletedStationRequest
{
    const char *name;
    QByteArray request;
    // The refusal the station is answered with; none for requests the protocol answers only on
    // success.
    std::optional<TLoginResult> refusal;
};

// Printing only the name keeps googletest's parameter output short and readable.
void PrintTo(const DeletedStationRequest &request, std::ostream *out)
{
    *out << request.name;
}

class DeletedStation : public ServerFixture, public ::testing::WithParamInterface<DeletedStationRequest>
{
};

TEST_P(DeletedStation, StartsAndBooksNothingBeforeTheNextRefresh)
{
    const int userId = addUser(QStringLiteral("ann"), money(5));
    addCode(QStringLiteral("A1B2C3"), money(5));
    auto station = admit();
    // The row goes after admission, so the server still holds the connected client.
    sql("DELETE FROM Clients WHERE ClientID = ?", clientOf(*station).Item().Id());

    station->send(GetParam().request);
    // Answered in order: whatever the request was answered with comes before the configuration.
    station->send(StationMessages::configurationRequest());
    QList<quint8> answered;
    // Everything received before smFlatRates is taken as the answer to the request under test,
    // since the configuration's messages come after it.
    while (const std::optional<QByteArray> message = station->next()) {
        if (TypeOf(*message) == T(smFlatRates))
            break;
        answered.append(TypeOf(*message));
        if (GetParam().refusal) {
            // A refused request must be answered with exactly its expected result.
            EXPECT_EQ(*message, ServerMessages::result(*GetParam().refusal));
        }
    }
    EXPECT_EQ(answered, GetParam().refusal ? QList<quint8>{T(smResult)} : QList<quint8>{});
    EXPECT_EQ(clientOf(*station).Session(), nullptr);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Sessions"), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Receipts"), 0);
    // The code still exists: a code login or transfer has not used it up.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CodeAccounts"), 1);
    // No account got a flat end time, so no flat rate was booked.
    EXPECT_EQ(value("SELECT COUNT(*) FROM UserAccounts WHERE FlatEndTime IS NOT NULL"), 0);
    EXPECT_EQ(userCredit(userId), money(5));
}

TLoginRec Login(const char *name, const QString &password)
{
    TLoginRec login{};
    login.UserName = QString::fromLatin1(name);
    login.Password = password;
    return login;
}

TCodeRec Code(const char *code)
{
    TCodeRec login{};
    login.Code = QString::fromLatin1(code);
    return login;
}

TAccountCashRec CashFor(const char *name)
{
    TAccountCashRec cash{};
    cash.UserName = QString::fromLatin1(name);
    // The cash and sale helpers use whole units, with no fixture helper needed at namespace scope.
    cash.Amount = Currency::fromUnits(2);
    return cash;
}

TSaleRec Cola()
{
    TSaleRec sale{};
    sale.WareType = TWareType::wtAnother;
    sale.PayType = TPayType::ptMachineCash;
    sale.WareID = -1;
    sale.WareName = QStringLiteral("Cola");
    sale.Quantity = 1;
    sale.Amount = Currency::fromUnits(2);
    sale.PayAmount = Currency::fromUnits(2);
    return sale;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DeletedStation,
    ::testing::Values(DeletedStationRequest{"PayLater", StationMessages::postpaidStart(), std::nullopt},
                      DeletedStationRequest{"Guest", StationMessages::guestStart(), std::nullopt},
                      DeletedStationRequest{"PrepaidWithCash", StationMessages::prepaidStart(Currency::fromUnits(2)), lrNoDatabase},
                      DeletedStationRequest{"UserLogin", StationMessages::userLogin(Login("ann", ServerFixture::password())), lrNoDatabase},
                      DeletedStationRequest{"CodeLogin", StationMessages::codeLogin(Code("A1B2C3")), lrNoDatabase},
                      DeletedStationRequest{"EmployeeLogin", StationMessages::employeeLogin(Login("Administrator", QStringLiteral("x"))),
                                            lrNoDatabase},
                      DeletedStationRequest{"CashForAUser", StationMessages::accountCashCredit(CashFor("ann")), lrNoDatabase},
                      DeletedStationRequest{"SaleWithoutSession", StationMessages::sale(Cola()), std::nullopt},
                      DeletedStationRequest{"Ticket", StationMessages::sellTicket(Currency::fromUnits(3)), std::nullopt}),
    [](const ::testing::TestParamInfo<DeletedStationRequest> &info) { return std::string(info.param.name); });

TEST_F(ServerFixture, ASettingsReloadLetsAStationWithoutRowGoAndKeepsItsSessionInTheDatabase)
{
    auto kept = admit(QStringLiteral("PC-01"));
    auto deleted = admit(QStringLiteral("PC-02"));
    deleted->send(StationMessages::postpaidStart());
    ASSERT_TRUE(deleted->nextOf(smSessionSales));
    const int sessionId = clientOf(*deleted).Session()->Item().Id();
    const int deletedId = clientOf(*deleted).Item().Id();
    sql("DELETE FROM Clients WHERE ClientID = ?", deletedId);
    // A row added meanwhile, as the console's station administration adds one.
    sql("INSERT INTO Clients (Guid, ClientName) VALUES (?, 'PC-03')", NewGuidText().toStdString());
    QStringList removed;
    // Names are read at emission, while the removed client still has its item.
    QObject::connect(&server, &TServer::clientRemove, [&](TClient *client) { removed.append(client->Item().Name()); });

    server.RefreshSettings();

    // Named as it was known.
    EXPECT_EQ(removed, QStringList{QStringLiteral("PC-02")});
    // The dropped station can no longer be found by its GUID.
    EXPECT_EQ(server.FindClientByGuid(deleted->guid()), nullptr);
    QStringList names;
    for (const TClient *client : server.Clients())
        names.append(client->Item().Name());
    EXPECT_EQ(names, (QStringList{QStringLiteral("PC-01"), QStringLiteral("PC-03")}));
    QList<TClientRec> listed;
    // Only PC-01 is listed: PC-03 exists as a row but no station is connected as it.
    server.FillClientList(listed);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).Guid.text(), kept->guid());
    // Its time and money stay where the operator can settle them.
    EXPECT_EQ(value("SELECT ClientID FROM Sessions WHERE SessionID = ?", sessionId), deletedId);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Sessions WHERE ClientID IS NULL OR ClientID < 0"), 0);
}

} // namespace
