/*
 * FakeStation and FakeServer implement the session's two interfaces by recording each message,
 * check, booking and event in public lists. Tests read those lists, and set fields such as
 * codeCheck, passwordHashesLeft and cashDesk to steer the answers. SessionFixture builds on
 * SalesFixture's data set and clock. It owns one fake station and one fake server, and hands both
 * to a session when a test calls start. The fixture's constructor fixes the locale and the clock
 * and stores the hourly tariff before any session starts.
 */
#pragma once

// A session's world for the session tests: a data set on a fresh database in memory with a tariff
// of 1.00 for every hour begun, a clock that stands still until told, and a fake station and server
// that record what the session sends and raises.

#include "billing/sales/SalesFixture.h"
#include "billing/sales/SalesHandlers.h"
#include "billing/sales/TAccountSales.h"
#include "billing/sessions/SessionServer.h"
#include "billing/sessions/SessionStation.h"
#include "billing/sessions/TSession.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"
#include "profiles/TKorvaneDocument.h"

#include <QLocale>

#include <optional>

class FakeStation final : public SessionStation
{
public:
    static constexpr int StationId = 7;
    static constexpr int HourlyTariff = 1;

    // The station's account sales book receipts under StationId, so every sale it makes is stamped
    // with client 7.
    FakeStation(TkxDataSet &dataSet, const Clock &clock) : accountSales(clock)
    {
        ConnectStationSales(accountSales, dataSet, clock, [] { return StationId; });
    }

    int ClientId() const override { return StationId; }
    QString Guid() const override { return QStringLiteral("{11111111-2222-3333-4444-555555555555}"); }
    int PostPricingId() const override { return HourlyTariff; }
    int PrePricingId() const override { return HourlyTariff; }
    void Send(const QByteArray &payload) override { sent.append(payload); }
    // Every refusal is sent as a result message, and the name it tried is recorded beside it.
    void SendResult(TLoginResult code, const QString &triedName) override
    {
        Send(ServerMessages::result(code));
        triedNames.append(triedName);
    }
    // Records the code and the checks asked for, then answers with whatever the test set, success
    // unless changed.
    TLoginResult CheckCode(const QString &code, LoginChecks checks) override
    {
        checkedCodes.append(code);
        lastChecks = checks;
        return codeCheck;
    }
    // The count is decremented after it is compared, so a value of 1 grants one more hash. Once it
    // reaches 0, every further request is refused.
    bool TakePasswordHash() override { return passwordHashesLeft-- > 0; }
    TAccountSales &AccountSales() override { return accountSales; }
    void EndSession(TSession &session) override { ended.append(&session); }

    QList<quint8> sentTypes() const
    {
        QList<quint8> types;
        for (const QByteArray &payload : sent)
            types.append(quint8(payload.at(0)));
        return types;
    }
    // The last message of a type, empty when none was sent.
    QByteArray last(TStationMessageType type) const
    {
        // Walking backwards returns the most recent message of the type.
        for (auto payload = sent.crbegin(); payload != sent.crend(); ++payload) {
            if (quint8(payload->at(0)) == quint8(type))
                return *payload;
        }
        return {};
    }
    qsizetype countOf(TStationMessageType type) const { return sentTypes().count(quint8(type)); }

    QList<QByteArray> sent;
    // The names the refusals tried, in order.
    QStringList triedNames;
    TLoginResult codeCheck = TLoginResult::lrSuccess;
    QStringList checkedCodes;
    std::optional<LoginChecks> lastChecks;
    QList<TSession *> ended;
    // The slow password hashes the station may still have made.
    int passwordHashesLeft = 1000;
    TAccountSales accountSales;
};

class FakeServer final : public SessionServer
{
public:
    FakeServer()
    {
        // The 19 % tax and this currency format are what the server's settings report to a
        // session.
        settings.Tax = Currency::fromUnits(19);
        settings.CurrencyFormat = QStringLiteral("0.00 EUR");
    }

    const TServerSettingRec &ServerSettings() const override { return settings; }
    void FillClientList(QList<TClientRec> &list) const override { list = stations; }
    void DoNewServerMessage(SessionStation &, const TMessageRec &message) override { events.append(QStringLiteral("NewServerMessage ") + message.Text.text()); }
    void DoNewOrder(SessionStation &) override { events.append(QStringLiteral("NewOrder")); }
    void DoLogOutBillableSession(SessionStation &) override { events.append(QStringLiteral("LogOutBillableSession")); }
    void DoOrderChange() override { events.append(QStringLiteral("OrderChange")); }
    void DoInputRefused(SessionStation &, const QString &what) override { events.append(QStringLiteral("InputRefused ") + what); }
    void DoBillClient(SessionStation &, TBillType billType, TSaleList &list, TSales &sales) override
    {
        events.append(QStringLiteral("BillClient"));
        // A test can set cashDesk to change the list or the sales while the bill is open. Without
        // it, only the event name is recorded.
        if (cashDesk)
            cashDesk(billType, list, sales);
    }
    void DoBooking(SessionStation &, const Booking &booked) override { bookings.append(booked); }

    TServerSettingRec settings;
    QList<TClientRec> stations;
    QStringList events;
    QList<Booking> bookings;
    // What the operator does at the cash desk while a bill is open.
    std::function<void(TBillType, TSaleList &, TSales &)> cashDesk;
};

class SessionFixture : public SalesFixture
{
protected:
    // Monday, 2 March 2026.
    static TDateTime at(int hours, int minutes, int seconds = 0) { return SalesFixture::at(hours, minutes) + DateTime::encodeTime(0, 0, seconds); }

    SessionFixture()
    {
        // Numbers are formatted in the C locale, so amounts in texts compare as fixed strings. The
        // destructor restores the earlier default.
        QLocale::setDefault(QLocale::c());
        // Every session test starts at 10:00:30.
        clock.set(at(10, 0, 30));
        dataSet.setProfileFolder(profiles.path());
        addHourlyTariff();
    }
    ~SessionFixture() override { QLocale::setDefault(previousLocale); }

    // Takes the session over and starts it on the fake station.
    template<typename Kind>
    Kind &start(std::unique_ptr<Kind> created)
    {
        // The reference is taken before the pointer is moved into session, because created is
        // empty afterwards.
        Kind &started = *created;
        session = std::move(created);
        // The session starts on this fixture's station, server and data set.
        started.Start(station, &server, &dataSet);
        return started;
    }
    static QString timeText(TDateTime value)
    {
        return DateTime::toQDateTime(value).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    }
    bool ended() const { return !station.ended.isEmpty(); }
    // One tick a minute, as the server gives them, until the station is told to release the
    // session.
    void runMinutes(int minutes)
    {
        // Each minute moves the clock forward and then refreshes the session. The loop stops early
        // once the session has ended.
        for (int minute = 0; minute < minutes && !ended(); ++minute) {
            clock.advanceMinutes(1);
            session->Refresh();
        }
    }

    int addUser(Currency credit, Currency creditLimit = {}, bool noLimitCredit = false)
    {
        // Each user is the active "anna" with the stored password text 'digest', on the hourly
        // tariff. Credit and limit are stored as raw integers.
        sql("INSERT INTO UserAccounts (UserName, Password, Active, Credit, CreditLimit, NoLimitCredit, SessionPricingID) "
            "VALUES ('anna', 'digest', 1, ?, ?, ?, ?)",
            credit.raw(), creditLimit.raw(), noLimitCredit ? 1 : 0, FakeStation::HourlyTariff);
        return int(db().getLastInsertRowid());
    }
    int addCode(const char *code, Currency credit)
    {
        sql("INSERT INTO CodeAccounts (Code, Active, Credit, SessionPricingID) VALUES (?, 1, ?, ?)", code, credit.raw(),
            FakeStation::HourlyTariff);
        return int(db().getLastInsertRowid());
    }

    // Reads the stored raw credit back as a Currency.
    Currency accountCredit(int userId) { return Currency::fromRaw(value("SELECT Credit FROM UserAccounts WHERE UserID = ?", userId)); }

    QTemporaryDir profiles;
    // Built with the data set and clock of SalesFixture, which are constructed first as parts of
    // the base class.
    FakeStation station{dataSet, clock};
    FakeServer server;
    std::unique_ptr<TSession> session;

private:
    void addHourlyTariff()
    {
        // The document's default pricing is set to the basic type at 1.00 an hour, rounded every
        // 60. It is saved into the profile folder and stored as tariff id 1 under its file name.
        TKorvaneDocument document;
        document.Korvane().Tallyra().setEnabled(true);
        TPricingItem &rule = document.Korvane().Tallyra().SessionPricing().DefaultPricing();
        rule.setPricingType(TPricingType::ptBasic);
        rule.BasicPricingItem().setHourRate(Currency::fromUnits(1));
        rule.BasicPricingItem().setRoundEvery(60);
        // ASSERT_TRUE in a void function returns from it on failure, so the tariff row is never
        // stored when the file could not be saved.
        ASSERT_TRUE(document.SaveToFile(profiles.filePath(QStringLiteral("hourly.xml"))));
        sql("INSERT INTO SessionPricing (PricingID, Name, XML) VALUES (?, 'Hourly', 'hourly.xml')", FakeStation::HourlyTariff);
    }

    // A default-constructed QLocale holds the default locale of the moment. This member is built
    // before the constructor body sets the C locale, so it keeps the earlier default for the
    // destructor to restore.
    QLocale previousLocale;
};
