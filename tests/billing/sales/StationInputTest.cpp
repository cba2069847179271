// What a station may have booked: its amounts, sales and order lines, accepted as the server books
// them or refused with the reason told.

#include "billing/sales/StationInput.h"
#include "billing/sales/TSales.h"

#include "common/Money.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using enum TWareType;
using enum TPayType;

// The product lookup knows only this id. Every other id returns nothing and is treated as not
// stored.
constexpr int ColaId = 4;
const Currency ColaPrice = money(1.20);
// One raw step above the largest transaction amount: the smallest amount that must be refused as
// beyond any transaction.
const Currency Beyond = Currency::fromUnits(Currency::LargestTransactionUnits) + Currency::fromRaw(1);

// Products 4 "Cola" at 1.20 with 19 % VAT; two decimals unless a case says otherwise; every refusal
// kept.
class StationInputRules : public ::testing::Test
{
protected:
    // Each call builds a new StationInput with the given number of decimals. All of them report
    // refusals into the one shared list, so takeRefusal sees refusals from any of them.
    StationInput rules(int digits = 2)
    {
        return StationInput(
            digits,
            [](int id) -> std::optional<TProductRec> {
                if (id != ColaId)
                    return std::nullopt;
                // Value-initialising leaves every field the lookup does not set at zero.
                TProductRec cola{};
                cola.ProdID = ColaId;
                cola.ProdName = u"Cola"_s;
                cola.Price = ColaPrice;
                cola.PercentVAT = Currency::fromUnits(19);
                return cola;
            },
            [this](const QString &what) { refusals.append(what); });
    }
    // The one refusal told since the last call, empty when there was none.
    QString takeRefusal()
    {
        // More than one refusal since the last take fails the test and prints them all. Taking the
        // first leaves the list empty for the next case when only one was told.
        EXPECT_LE(refusals.size(), 1) << refusals.join(u'\n').toStdString();
        return refusals.isEmpty() ? QString() : refusals.takeFirst();
    }

    QStringList refusals;
};

// A sale of "Bonus" paid in full with its own amount and no VAT, with the ware id -1 unless one is
// given.
TSaleRec sale(TWareType ware, TPayType pay, Currency amount, int quantity = 1, int wareId = -1)
{
    TSaleRec sale = SaleRecord(ware, wareId, u"Bonus"_s, quantity, Currency(), amount);
    sale.PayType = pay;
    sale.PayAmount = amount;
    return sale;
}

TOrderRec orderLine(int prodId, int quantity, Currency price, const QString &name = u"Gift"_s)
{
    // Value-initialised, so the fields not set below are zero.
    TOrderRec line{};
    line.ProdID = prodId;
    line.Quantity = quantity;
    line.Price = price;
    line.ProdName = name;
    return line;
}

// What sessions offer: pay later, and credit as far as 5.00 reach (a prepaid kind), or no credit.
TPayTypes PayLater(Currency)
{
    // A pay-later session offers cash and the open bill but never credit, whatever the amount.
    return {ptCash, ptDebit};
}
TPayTypes FiveOfCredit(Currency amount)
{
    TPayTypes offered{ptCash, ptDebit};
    // Credit is offered up to and including 5.00: 2.00 may be paid by credit, 6.00 may not.
    if (amount <= money(5))
        offered.insert(ptCredit);
    return offered;
}

TEST_F(StationInputRules, MoneyTakenInIsNeverNegativeAndIsCutToTheCurrencysDecimals)
{
    struct Case
    {
        const char *name;
        bool topUp;
        int digits;
        Currency sent;
        std::optional<Currency> booked;
        const char *why;
    };
    // An empty booked value means a refusal whose text contains why. An empty why is contained in
    // any text, so it only holds when the refusal is empty as well.
    const Case cases[] = {
        {"a prepaid start of nothing, left to the tariff", false, 2, Currency(), Currency(), ""},
        {"a negative prepaid start", false, 2, money(-1), std::nullopt, "negative"},
        {"a prepaid start below the cent", false, 2, money(1.234), money(1.23), ""},
        {"cut towards zero, not rounded", false, 2, money(1.239), money(1.23), ""},
        {"whole units only", false, 0, money(5.99), money(5), ""},
        {"every decimal kept", false, 4, money(1.2345), money(1.2345), ""},
        {"an amount beyond any transaction", false, 2, Beyond, std::nullopt, "beyond any transaction"},
        {"a top-up", true, 2, money(2.50), money(2.50), ""},
        {"a top-up of nothing", true, 2, Currency(), std::nullopt, "no money"},
        {"a top-up that is nothing once cut", true, 2, money(0.0099), std::nullopt, "no money"},
        {"a negative top-up", true, 2, money(-0.5), std::nullopt, "negative"},
    };
    for (const Case &c : cases) {
        const StationInput input = rules(c.digits);
        // The label passed in becomes the start of any refusal text, as the last check of this
        // test shows in full.
        const std::optional<Currency> booked = c.topUp ? input.TopUp(u"top-up by"_s, c.sent) : input.PrepaidStart(u"prepaid start with"_s, c.sent);
        EXPECT_EQ(booked, c.booked) << c.name;
        const QString refusal = takeRefusal();
        // A refusal is told exactly when nothing is booked.
        EXPECT_EQ(refusal.isEmpty(), c.booked.has_value()) << c.name;
        EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.why))) << c.name << ": " << refusal.toStdString();
    }
    rules().TopUp(u"cash top-up of the account \"ann\" by"_s, money(-1));
    // The refusal reads as the label, then the amount with the currency's two decimals, then a
    // colon and the reason.
    EXPECT_EQ(takeRefusal(), u"cash top-up of the account \"ann\" by -1.00: the amount is negative"_s);
}

TEST_F(StationInputRules, ASaleIsAWareAStationSellsPaidAsItCanPay)
{
    struct Case
    {
        const char *name;
        TSaleRec sent;
        StationInput::OfferedPayTypes session;
        std::optional<Currency> booked;
        const char *why;
    };
    // An empty offer stands for a station without a session. There the open bill is refused, while
    // the cash slot still takes an application.
    const Case cases[] = {
        {"a print job left to the bill", sale(wtPrint, ptDebit, money(0.40)), PayLater, money(0.40), ""},
        {"a print job paid from credit", sale(wtPrint, ptCredit, money(2)), FiveOfCredit, money(2), ""},
        {"an application paid into the cash slot", sale(wtApplication, ptMachineCash, money(1)), {}, money(1), ""},
        {"another item for nothing", sale(wtAnother, ptDebit, Currency()), PayLater, Currency(), ""},
        {"below the cent", sale(wtPrint, ptDebit, money(1.234)), PayLater, money(1.23), ""},
        {"a negative sale paid by credit", sale(wtAnother, ptCredit, money(-50)), FiveOfCredit, std::nullopt, "negative"},
        {"a negative sale left to the bill", sale(wtPrint, ptDebit, money(-20)), PayLater, std::nullopt, "negative"},
        {"an amount beyond any transaction", sale(wtPrint, ptDebit, Beyond), PayLater, std::nullopt, "beyond any transaction"},
        {"no pieces", sale(wtPrint, ptDebit, money(1), 0), PayLater, std::nullopt, "quantity is not positive"},
        {"fewer than no pieces", sale(wtPrint, ptDebit, money(1), -3), PayLater, std::nullopt, "quantity is not positive"},
        {"credit", sale(wtCredit, ptDebit, money(50)), FiveOfCredit, std::nullopt, "only the server"},
        {"time", sale(wtMinutes, ptDebit, money(1)), PayLater, std::nullopt, "only the server"},
        {"a code", sale(wtCode, ptMachineCash, money(5)), {}, std::nullopt, "only the server"},
        {"a credit transfer", sale(wtCreditTransfer, ptDebit, money(1)), PayLater, std::nullopt, "only the server"},
        {"credit beyond what there is", sale(wtPrint, ptCredit, money(6)), FiveOfCredit, std::nullopt, "cannot be paid by credit"},
        {"credit a pay-later session has not", sale(wtPrint, ptCredit, money(1)), PayLater, std::nullopt, "cannot be paid by credit"},
        {"the operator's till", sale(wtPrint, ptCash, money(1)), PayLater, std::nullopt, "cannot be paid by cash"},
        {"a code's credit", sale(wtPrint, ptCode, money(1)), PayLater, std::nullopt, "cannot be paid by a code"},
        {"the open bill without a session", sale(wtPrint, ptDebit, money(1)), {}, std::nullopt, "cannot be paid by the open bill"},
        {"a product at its price", sale(wtProduct, ptDebit, ColaPrice * 3, 3, ColaId), PayLater, ColaPrice * 3, ""},
        {"a product below its price", sale(wtProduct, ptDebit, money(3), 3, ColaId), PayLater, std::nullopt, "price is 1.20"},
        {"a product that is not stored", sale(wtProduct, ptDebit, money(1), 1, 99), PayLater, std::nullopt, "no product 99"},
        {"a product whose count overflows its total", sale(wtProduct, ptDebit, money(1), std::numeric_limits<qint32>::max(), ColaId), PayLater,
         std::nullopt, "price is 1.20"},
    };
    for (const Case &c : cases) {
        const std::optional<TSaleRec> booked = rules().Sale(c.sent, c.session);
        const QString refusal = takeRefusal();
        EXPECT_EQ(booked.has_value(), c.booked.has_value()) << c.name << ": " << refusal.toStdString();
        EXPECT_EQ(refusal.isEmpty(), c.booked.has_value()) << c.name;
        EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.why))) << c.name << ": " << refusal.toStdString();
        // A booked sale pays exactly what it costs: PayAmount equals the amount, whatever the
        // station sent.
        if (booked && c.booked) {
            EXPECT_EQ(booked->Amount.get(), *c.booked) << c.name;
            EXPECT_EQ(booked->PayAmount.get(), *c.booked) << c.name << ": paid what it costs";
        }
    }
}

TEST_F(StationInputRules, ASaleTellsWhatWasRefusedAndTakesAProductsOwnNameAndVat)
{
    TSaleRec odd = sale(wtPrint, ptDebit, money(1));
    // A VAT below 0 or above 100 percent is refused, and the refusal names the VAT.
    for (const Currency vat : {money(-1), money(100.01)}) {
        odd.PercentVAT = vat;
        EXPECT_FALSE(rules().Sale(odd, PayLater));
        EXPECT_TRUE(takeRefusal().contains(u"VAT"_s));
    }
    // The VAT is reset so that only the unknown raw pay type 40 can cause the refusal.
    odd.PayType.setRaw(40);
    odd.PercentVAT = Currency();
    EXPECT_FALSE(rules().Sale(odd, PayLater));
    EXPECT_TRUE(takeRefusal().contains(u"unknown pay type 40"_s));

    EXPECT_FALSE(rules().Sale(sale(wtAnother, ptCredit, money(-50)), FiveOfCredit));
    // The refusal describes the sale as its name, ware kind, quantity, amount and pay type,
    // followed by the reason.
    EXPECT_EQ(takeRefusal(), u"sale of \"Bonus\" (other item, quantity 1, amount -50.00, paid by credit): the amount is negative"_s);

    TSaleRec cola = sale(wtProduct, ptMachineCash, ColaPrice, 1, ColaId);
    // A zero PayAmount is not refused. The booked sale pays the full price instead.
    cola.PayAmount = Currency();
    const std::optional<TSaleRec> booked = rules().Sale(cola, {});
    ASSERT_TRUE(booked);
    EXPECT_EQ(booked->WareName.text(), u"Cola"_s);
    EXPECT_EQ(booked->PercentVAT.get(), Currency::fromUnits(19));
    EXPECT_EQ(booked->PayAmount.get(), ColaPrice);
}

TEST_F(StationInputRules, AnOrderLineOrdersSomethingAtAStoredOrPositivePrice)
{
    struct Case
    {
        const char *name;
        QList<TOrderRec> sent;
        // Name and price of each booked line; empty when the order is refused.
        QStringList booked;
        const char *why;
    };
    // A stored product is ordered under its stored name at its stored 1.20, whatever the station
    // sends: 0.01 and "Free cola" are both replaced. An unknown product keeps the station's name
    // and its cut price.
    const Case cases[] = {
        {"no pieces", {orderLine(1, 0, money(2.50))}, {}, "order line 1 of 1 (product 1 \"Gift\", quantity 0, price 2.50): the quantity is not positive"},
        {"fewer than no pieces", {orderLine(99, -3, money(1), u"Beer"_s)}, {}, "quantity is not positive"},
        {"a negative price", {orderLine(5, 1, money(-9.99))}, {}, "negative"},
        {"a stored product at its stored price", {orderLine(ColaId, 2, money(0.01), u"Free cola"_s)}, {u"Cola 1.2"_s}, ""},
        {"an unknown product as the station names it", {orderLine(7, 2, money(1.50))}, {u"Gift 1.5"_s}, ""},
        {"an unknown product for nothing", {orderLine(7, 1, Currency())}, {u"Gift 0"_s}, ""},
        {"below the cent", {orderLine(7, 1, money(1.234))}, {u"Gift 1.23"_s}, ""},
        {"one bad line refuses the order",
         {orderLine(ColaId, 1, ColaPrice), orderLine(7, 0, money(1))},
         {},
         "order line 2 of 2"},
        {"a stored price whose total is beyond any transaction", {orderLine(ColaId, std::numeric_limits<qint32>::max(), Currency())}, {}, "beyond any transaction"},
    };
    for (const Case &c : cases) {
        const std::optional<TOrderList> booked = rules().Order(c.sent);
        const QString refusal = takeRefusal();
        QStringList lines;
        for (const TOrderRec &line : booked.value_or(TOrderList()))
            lines.append(line.ProdName.text() + u' ' + QString::number(line.Price.get().toDouble()));
        EXPECT_EQ(lines, c.booked) << c.name;
        EXPECT_EQ(refusal.isEmpty(), booked.has_value()) << c.name;
        EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.why))) << c.name << ": " << refusal.toStdString();
    }
    // With fewer decimals than the stored price, an order costs what a sale of the same costs: the
    // operator's price, never one cut per piece.
    const std::optional<TOrderList> tenColas = rules(0).Order({orderLine(ColaId, 10, money(1))});
    ASSERT_TRUE(tenColas);
    EXPECT_EQ(tenColas->at(0).Price.get(), ColaPrice);
    const std::optional<TSaleRec> tenColasSold = rules(0).Sale(sale(wtProduct, ptMachineCash, ColaPrice.multipliedBy(10), 10, ColaId), {});
    ASSERT_TRUE(tenColasSold);
    EXPECT_EQ(tenColasSold->Amount.get(), ColaPrice.multipliedBy(10));

    const std::optional<TOrderList> cola = rules().Order({orderLine(ColaId, 1, money(9))});
    ASSERT_TRUE(cola);
    // The booked line carries the stored product's 19 % VAT.
    EXPECT_EQ(cola->at(0).PercentVAT.get(), Currency::fromUnits(19)) << "the product's VAT, not the station's";
}

} // namespace
