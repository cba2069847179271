/*
 * Checks the cash desk model behind the operator's billing dialog. It covers which pages and pick
 * lists it offers, how each kind of line is priced and validated, how pay types are filtered, and
 * how booking, printing, failure and cancelling end a sale. The fixture fills the tax, product
 * group, product and code tables, and opens the model on a TSales object whose handlers each test
 * may replace. It also counts the closing, printing and pay-type signals. The model's settings use
 * a German locale, a euro money format and 19% VAT by default.
 */
#include "billing/sales/SalesFixture.h"
#include "billing/sales/SalesHandlers.h"
#include "cashdesk/BillingCommands.h"
#include "cashdesk/CashDeskLinesModel.h"
#include "cashdesk/CashDeskModel.h"
#include "cashdesk/CashDeskPickModel.h"
#include "cashdesk/WareDisplayName.h"

#include <QAbstractItemModelTester>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using enum CashDeskPage;

class CashDesk : public SalesFixture
{
protected:
    CashDesk()
    {
        // Two tax rates are used by the products below: Cola at 1.20 with 19% and Chips at 1.50
        // with 7%. "Old stock" is hidden, and code CCC is already sold.
        sql("INSERT INTO Taxes (TaxID, PercentVAT, TaxName) VALUES (1, 19, 'Full'), (2, 7, 'Reduced')");
        sql("INSERT INTO ProductGrps (ProdGrpID, ProdGrpName) VALUES (1, 'Snacks'), (2, 'Drinks')");
        sql("INSERT INTO Products (ProdID, ProdGrpID, TaxID, ProdName, Price, Quantity, Show) VALUES"
            " (1, 2, 1, 'Cola', 12000, 10, 1), (2, 1, 2, 'Chips', 15000, 10, 1), (3, 2, 1, 'Old stock', 10000, 10, 0)");
        sql("INSERT INTO CodeAccounts (CodeID, Code, Credit, Sold) VALUES (1, 'AAA', 20000, 0), (2, 'BBB', 50000, 0), (3, 'CCC', 10000, 1)");
        QObject::connect(&model, &CashDeskModel::closing, [this] { ++closings; });
        QObject::connect(&model, &CashDeskModel::printReceipt, [this](const TSaleList &lines) { printed.append(lines); });
        QObject::connect(&model, &CashDeskModel::payTypesChanged, [this] { ++payTypeChanges; });
    }

    TProductRec product(int prodId)
    {
        TProductRec rec;
        dataSet.LoadProduct(prodId, rec);
        return rec;
    }
    // Only the code id is filled in. The model checks availability itself, so a code sold after
    // the pick list was read is still refused.
    UnsoldCodeRow code(int codeId) { return {codeId, {}, {}}; }
    bool codeSold(int codeId)
    {
        SQLite::Statement query(db(), "SELECT Sold FROM CodeAccounts WHERE CodeID = ?");
        query.bind(1, codeId);
        // A missing row counts as unsold.
        return query.executeStep() && query.getColumn(0).getInt() != 0;
    }
    QStringList codeNames()
    {
        QStringList names;
        for (const UnsoldCodeRow &row : model.Codes())
            names.append(row.Code);
        return names;
    }
    void sellWares(TWareTypes wareTypes)
    {
        // Replaces the ware types the sales object offers, which decides the pages of the next
        // Open.
        sales.OnGetWareTypes = [wareTypes](TSales *, TWareTypes &offered) { offered = wareTypes; };
    }

    TSales sales{clock};
    CashDeskModel model{dataSet, *languages, clock, {u"0.00 €"_s, QLocale(QLocale::German, QLocale::Germany), money(19)}};
    int closings = 0;
    int payTypeChanges = 0;
    QList<TSaleList> printed;
};

// The pages follow the offered ware types. The bill type picks the first page, and when its page
// is missing the first page in the list is used instead.
TEST_F(CashDesk, ThePagesFollowTheWareTypesAndTheBillTypeChoosesTheFirst)
{
    const TWareTypes standard{TWareType::wtProduct, TWareType::wtCode, TWareType::wtAnother};
    const TWareTypes account{TWareType::wtProduct, TWareType::wtCode, TWareType::wtCredit, TWareType::wtAnother};
    struct Case
    {
        TWareTypes wareTypes;
        TBillType billType;
        QList<CashDeskPage> pages;
        CashDeskPage first;
    };
    const Case cases[] = {
        {standard, TBillType::bltProduct, {Products, Codes, OtherItems}, Products},
        {standard, TBillType::bltCode, {Products, Codes, OtherItems}, Codes},
        {standard, TBillType::bltOrder, {Products, Codes, OtherItems}, Products},
        // Time cannot be sold where it is not offered: the first page that is.
        {standard, TBillType::bltMinutes, {Products, Codes, OtherItems}, Products},
        {{TWareType::wtMinutes}, TBillType::bltMinutes, {PrepaidTime}, PrepaidTime},
        {account, TBillType::bltCredit, {Products, Codes, Credit, OtherItems}, Credit},
        {account, TBillType::bltAnother, {Products, Codes, Credit, OtherItems}, OtherItems},
        {account, TBillType::bltEnd, {Products, Codes, Credit, OtherItems}, Products},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.billType));
        sellWares(c.wareTypes);
        model.Open(sales, {}, c.billType);
        EXPECT_EQ(model.Pages(), c.pages);
        EXPECT_EQ(model.FirstPage(), c.first);
    }
    // A page that is not shown takes no lines.
    EXPECT_EQ(model.AddCredit(money(5)), CashDeskError::None);
    sellWares(standard);
    model.Open(sales, {}, TBillType::bltProduct);
    EXPECT_EQ(model.AddCredit(money(5)), CashDeskError::PageNotOffered);
    EXPECT_TRUE(model.Lines().isEmpty());
}

// The group list starts with an "all groups" entry and then sorts by name. Hidden products and
// sold codes are left out.
TEST_F(CashDesk, PickListsOfferShownProductsByGroupAndUnsoldCodes)
{
    model.Open(sales, {}, TBillType::bltProduct);

    QStringList groups;
    for (const ProductGroupRow &group : model.ProductGroups())
        groups.append(QString::number(group.ProdGrpID) + u' ' + group.ProdGrpName);
    EXPECT_EQ(groups, QStringList({u"-1 All groups"_s, u"2 Drinks"_s, u"1 Snacks"_s}));
    const auto names = [](const TProductList &products) {
        QStringList result;
        for (const TProductRec &rec : products)
            result.append(rec.ProdName.text());
        return result;
    };
    EXPECT_EQ(names(model.Products(-1)), QStringList({u"Chips"_s, u"Cola"_s}));
    EXPECT_EQ(names(model.Products(2)), QStringList{u"Cola"_s});
    EXPECT_EQ(codeNames(), QStringList({u"AAA"_s, u"BBB"_s}));
}

TEST_F(CashDesk, AProductLineIsPricedByTheTypedQuantityWithItsVat)
{
    model.Open(sales, {}, TBillType::bltProduct);

    ASSERT_EQ(model.AddProduct(product(1), u"3"), CashDeskError::None);
    EXPECT_EQ(model.Lines()[0].Amount.get(), money(3.60));
    // 3 × 1.20 = 3.60, and the VAT inside it is 3.60 × 19 / 119 = 0.5748 in raw units.
    EXPECT_EQ(model.Vat(0), Currency::fromRaw(5748));
    EXPECT_EQ(model.DisplayName(0), u"3x Cola"_s);
    EXPECT_EQ(int(model.Lines()[0].WareID), 1);

    // An empty quantity counts as 1, so Chips adds 1.50, and 3.60 + 1.50 = 5.10.
    ASSERT_EQ(model.AddProduct(product(2), u""), CashDeskError::None);
    EXPECT_EQ(model.Total(), money(5.10));
    // 0.5748 + 1.50 × 7 / 107
    EXPECT_EQ(model.VatTotal(), Currency::fromRaw(5748 + 981));
}

// Zero also becomes 1. A sign, a space, a letter, or a number too large for an int is refused, and
// no line is added.
TEST_F(CashDesk, QuantitiesAreDigitsWithOneForNothing)
{
    struct Case
    {
        const char16_t *typed;
        CashDeskError error;
        int quantity;
    };
    const Case cases[] = {
        {u"", CashDeskError::None, 1},
        {u"0", CashDeskError::None, 1},
        {u"12", CashDeskError::None, 12},
        {u"1a", CashDeskError::InvalidNumber, 0},
        {u"-2", CashDeskError::InvalidNumber, 0},
        {u" 2", CashDeskError::InvalidNumber, 0},
        {u"99999999999", CashDeskError::InvalidNumber, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        model.Open(sales, {}, TBillType::bltProduct);
        EXPECT_EQ(model.AddProduct(product(1), QStringView(c.typed)), c.error);
        EXPECT_EQ(model.Lines().size(), c.error == CashDeskError::None ? 1 : 0);
        if (!model.Lines().isEmpty()) {
            EXPECT_EQ(int(model.Lines()[0].Quantity), c.quantity);
        }
    }
}

// Adding a code removes it from the pick list and refuses it a second time. Removing the line
// returns it. Booking marks only the code that is still on a line as sold.
TEST_F(CashDesk, ACodeLineMarksItsCodeUntilRemovedAndBookingSellsIt)
{
    model.Open(sales, {}, TBillType::bltCode);

    ASSERT_EQ(model.AddCode(code(1)), CashDeskError::None);
    EXPECT_EQ(model.DisplayName(0), u"Code AAA"_s);
    EXPECT_EQ(model.Lines()[0].Amount.get(), money(2));
    EXPECT_EQ(codeNames(), QStringList{u"BBB"_s});
    EXPECT_EQ(model.AddCode(code(1)), CashDeskError::CodeNotAvailable);
    // Sold since the pick list was read.
    EXPECT_EQ(model.AddCode(code(3)), CashDeskError::CodeNotAvailable);

    model.RemoveLine(0);
    EXPECT_EQ(codeNames(), QStringList({u"AAA"_s, u"BBB"_s}));
    ASSERT_EQ(model.AddCode(code(2)), CashDeskError::None);
    model.Book();

    EXPECT_FALSE(codeSold(1));
    EXPECT_TRUE(codeSold(2));
}

// Close cancels without the closing signal and writes nothing.
TEST_F(CashDesk, CancellingLeavesCodesUnsold)
{
    model.Open(sales, {}, TBillType::bltCode);
    ASSERT_EQ(model.AddCode(code(1)), CashDeskError::None);

    model.Close();

    EXPECT_FALSE(codeSold(1));
    EXPECT_EQ(closings, 0);
}

// The stubbed tariff charges 1.00 for each hour begun, and durations of 1000 or more give no
// minutes. An empty entry asks for 5 minutes, which becomes 60 minutes.
TEST_F(CashDesk, PrepaidTimeIsCalculatedThenAddedAsOneCreditLine)
{
    sellWares({TWareType::wtMinutes});
    int askedMinutes = 0;
    sales.OnCalcDurationCost = [&](TSales *, int duration, TCostInfo1 &cost) {
        askedMinutes = duration;
        cost.Minutes = duration >= 1000 ? 0 : (duration + 59) / 60 * 60; // an hour begun
        cost.Total = Currency::fromUnits(cost.Minutes / 60);
    };
    model.Open(sales, {}, TBillType::bltMinutes);

    EXPECT_EQ(model.AddPrepaidTime(), CashDeskError::NoTimeCalculated);
    EXPECT_EQ(model.CalculateTime(u"5x"), CashDeskError::InvalidNumber);
    ASSERT_EQ(model.CalculateTime(u""), CashDeskError::None);
    EXPECT_EQ(askedMinutes, 5);
    EXPECT_EQ(model.TimeQuote()->Minutes, 60);
    ASSERT_EQ(model.AddPrepaidTime(), CashDeskError::None);
    EXPECT_EQ(model.DisplayName(0), u"Credit 1,00 € (60 Min)"_s);

    // Where time is sold, new time replaces the old.
    ASSERT_EQ(model.CalculateTime(u"90"), CashDeskError::None);
    ASSERT_EQ(model.AddPrepaidTime(), CashDeskError::None);
    ASSERT_EQ(model.Lines().size(), 1);
    EXPECT_EQ(model.Lines()[0].WareName.text(), u"2,00 € (120 Min)"_s);
    EXPECT_EQ(model.Lines()[0].WareType.value(), TWareType::wtCredit);
    EXPECT_EQ(model.Total(), money(2));

    // A tariff that gives no minutes adds nothing.
    ASSERT_EQ(model.CalculateTime(u"1000"), CashDeskError::None);
    EXPECT_EQ(model.AddPrepaidTime(), CashDeskError::NoTimeCalculated);
}

// Credit lines must not be zero, carry no VAT, and add up when no time is sold.
TEST_F(CashDesk, CreditTopUpsNeedAnAmountAndAddUpWhereNoTimeIsSold)
{
    sellWares({TWareType::wtProduct, TWareType::wtCredit});
    model.Open(sales, {}, TBillType::bltCredit);

    EXPECT_EQ(model.AddCredit(Currency()), CashDeskError::ZeroAmount);
    ASSERT_EQ(model.AddCredit(money(5)), CashDeskError::None);
    ASSERT_EQ(model.AddCredit(money(2.50)), CashDeskError::None);

    ASSERT_EQ(model.Lines().size(), 2);
    EXPECT_EQ(model.DisplayName(0), u"Credit 5,00 €"_s);
    EXPECT_EQ(model.Vat(0), Currency());
    EXPECT_EQ(model.Total(), money(7.50));
}

// The choices are the tax rates in table order, followed by 0. The default 19% selects the first
// choice.
TEST_F(CashDesk, OtherItemsTakeANameAndAVatRateOfTheTaxesOrNone)
{
    model.Open(sales, {}, TBillType::bltAnother);

    QStringList choices;
    for (const VatChoice &choice : model.VatChoices())
        choices.append(choice.Text);
    EXPECT_EQ(choices, QStringList({u"19"_s, u"7"_s, u"0"_s}));
    EXPECT_EQ(model.DefaultVatChoice(), 0);

    EXPECT_EQ(model.AddOtherItem(u"  "_s, money(10), money(7)), CashDeskError::EmptyName);
    ASSERT_EQ(model.AddOtherItem(u"Repair"_s, money(10), model.VatChoices()[1].Percent), CashDeskError::None);
    EXPECT_EQ(model.DisplayName(0), u"Repair"_s);
    // 10.00 at 7% holds 10 × 7 / 107 = 0.6542 of VAT.
    EXPECT_EQ(model.Vat(0), Currency::fromRaw(6542));

    // A default VAT without its tax row preselects no VAT.
    CashDeskModel other(dataSet, *languages, clock, {u"0.00"_s, QLocale::c(), money(16)});
    // 16% matches no tax row, so the last choice, 0, is preselected.
    EXPECT_EQ(other.DefaultVatChoice(), 2);
}

// The model keeps only cash, credit and debit from what the sales object offers. After 3.60 credit
// is still allowed. After another 2.40 the total is 6.00, which is above the 5.00 limit, so the
// choice falls back to cash and the change is signalled.
TEST_F(CashDesk, AChosenPayTypeThatIsNoLongerOfferedFallsBackToCash)
{
    // Credit only up to 5.00; the station could pay at the machine, which the cash desk never offers.
    sales.OnGetPayTypes = [](TSales *, Currency amount, TPayTypes &payTypes) {
        payTypes = {TPayType::ptCash, TPayType::ptDebit, TPayType::ptMachineCash};
        if (amount <= money(5))
            payTypes.insert(TPayType::ptCredit);
    };
    model.Open(sales, {}, TBillType::bltProduct);
    EXPECT_EQ(model.EnabledPayTypes(), TPayTypes({TPayType::ptCash, TPayType::ptCredit, TPayType::ptDebit}));
    EXPECT_FALSE(model.setPayType(TPayType::ptMachineCash));

    ASSERT_TRUE(model.setPayType(TPayType::ptCredit));
    ASSERT_EQ(model.AddProduct(product(1), u"3"), CashDeskError::None);
    EXPECT_EQ(model.PayType(), TPayType::ptCredit);
    const int changesBefore = payTypeChanges;
    ASSERT_EQ(model.AddProduct(product(1), u"2"), CashDeskError::None);

    EXPECT_EQ(model.PayType(), TPayType::ptCash);
    EXPECT_FALSE(model.EnabledPayTypes().contains(TPayType::ptCredit));
    EXPECT_GT(payTypeChanges, changesBefore);
    EXPECT_FALSE(model.setPayType(TPayType::ptCredit));
}

// Book and print needs at least one line, paid in cash or from credit.
TEST_F(CashDesk, PrintingNeedsLinesPaidInCashOrFromCredit)
{
    sales.OnGetPayTypes = [](TSales *, Currency, TPayTypes &payTypes) { payTypes = TPayTypes::all(); };
    struct Case
    {
        TPayType payType;
        bool withLine;
        bool canPrint;
    };
    for (const Case &c : {Case{TPayType::ptCash, true, true}, Case{TPayType::ptCredit, true, true}, Case{TPayType::ptDebit, true, false},
                          Case{TPayType::ptCash, false, false}}) {
        model.Open(sales, {}, TBillType::bltProduct);
        if (c.withLine) {
            ASSERT_EQ(model.AddProduct(product(1), u"1"), CashDeskError::None);
        }
        ASSERT_TRUE(model.setPayType(c.payType));
        EXPECT_EQ(model.CanBookAndPrint(), c.canPrint) << int(c.payType) << ' ' << c.withLine;
    }
}

// The billed time line comes in with a pay amount that is sold as zero. The new line, 2 × 1.50 =
// 3.00, is dated with the clock at booking time. After printing once the model closes and clears
// the selling-complete handler it set.
TEST_F(CashDesk, BookingSellsTheLinesDatedNowPrintsThemAndCloses)
{
    sales.OnGetPayTypes = [](TSales *, Currency, TPayTypes &payTypes) { payTypes = {TPayType::ptCash, TPayType::ptCredit}; };
    TPayType soldWith = TPayType::ptCash;
    TSaleList sold;
    sales.OnNewReceipt1 = [&](TSales *, TPayType payType, const TSaleList &list) {
        soldWith = payType;
        sold = list;
    };
    TSaleRec billed = SaleRecord(TWareType::wtMinutes, -1, u"Time"_s, 1, money(19), money(3));
    billed.PayAmount = money(3);
    model.Open(sales, {billed}, TBillType::bltEnd);
    ASSERT_EQ(model.AddProduct(product(2), u"2"), CashDeskError::None);
    ASSERT_TRUE(model.setPayType(TPayType::ptCredit));
    clock.set(at(18, 45));

    model.BookAndPrint();

    EXPECT_EQ(soldWith, TPayType::ptCredit);
    ASSERT_EQ(sold.size(), 2);
    EXPECT_EQ(sold[0].WareName.text(), u"Time"_s);
    EXPECT_EQ(sold[0].PayAmount.get(), Currency());
    EXPECT_EQ(sold[1].Amount.get(), money(3));
    EXPECT_EQ(sold[1].Date.get(), at(18, 45));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].size(), 2);
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(model.IsOpen());
    EXPECT_FALSE(sales.OnSellingComplete);
}

// With no lines, book-and-print does nothing. Book still runs the sales events and closes.
TEST_F(CashDesk, BookingNothingStillEndsTheSale)
{
    model.Open(sales, {}, TBillType::bltEnd);
    SalesEventLog log;
    log.attach(sales);

    model.BookAndPrint();
    EXPECT_EQ(closings, 0) << "nothing to print: the button does nothing";
    model.Book();

    EXPECT_EQ(log.names, QStringList({u"AfterSelling"_s, u"SellingComplete"_s}));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(closings, 1);
}

// An exception from the receipt handler closes the model without printing and leaves the code
// unsold.
TEST_F(CashDesk, AnErrorWhileBookingClosesWithoutPrinting)
{
    sales.OnNewReceipt = [](TSales *, TReceipt &) { throw std::runtime_error("disk full"); };
    model.Open(sales, {}, TBillType::bltCode);
    ASSERT_EQ(model.AddCode(code(1)), CashDeskError::None);

    model.BookAndPrint();

    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_FALSE(codeSold(1));
    EXPECT_FALSE(model.IsOpen());
}

// The trigger aborts the second code mark, so the whole booking is rolled back. The error text is
// passed on in the result, and the sales object keeps no items.
TEST_F(CashDesk, ABookingThatFailsMidwayStoresNoneOfItAndSaysWhy)
{
    ConnectCashSales(sales, dataSet);
    model.Open(sales, {}, TBillType::bltCode);
    ASSERT_EQ(model.AddCode(code(1)), CashDeskError::None);
    ASSERT_EQ(model.AddCode(code(2)), CashDeskError::None);
    // The receipt, its lines and the first code mark are written; the second mark fails.
    sql("CREATE TRIGGER RefuseMark BEFORE UPDATE OF Sold ON CodeAccounts WHEN NEW.CodeID = 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    const OperationResult booked = model.Book();

    EXPECT_FALSE(booked);
    EXPECT_TRUE(booked.Error.contains(u"disk full"_s)) << booked.Error.toStdString();
    EXPECT_EQ(count("Receipts"), 0);
    EXPECT_EQ(count("Transactions"), 0);
    EXPECT_FALSE(codeSold(1));
    EXPECT_EQ(sales.Items().Count(), 0) << "the sales object holds nothing the database does not";
    EXPECT_EQ(closings, 1);
}

// Deleting the sales object still calls its own OnDestroy handler and closes the model once. After
// that, adding returns NotOpen and booking closes nothing again.
TEST_F(CashDesk, ASalesObjectThatGoesAwayClosesTheCashDesk)
{
    auto doomed = std::make_unique<TSales>(clock);
    int ownerHeard = 0;
    doomed->OnDestroy = [&](TSales *) { ++ownerHeard; };
    model.Open(*doomed, {}, TBillType::bltProduct);

    doomed.reset();

    EXPECT_EQ(ownerHeard, 1);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(model.AddProduct(product(1), u"1"), CashDeskError::NotOpen);
    model.Book();
    EXPECT_EQ(closings, 1);
}

// Each ware type has its own prefix, and only products show a quantity.
TEST_F(CashDesk, LinesAreNamedByTheirWareType)
{
    struct Case
    {
        TWareType wareType;
        const char16_t *name;
    };
    const Case cases[] = {
        {TWareType::wtProduct, u"2x Cola"},      {TWareType::wtCode, u"Code Cola"},        {TWareType::wtPrint, u"Print Cola"},
        {TWareType::wtCredit, u"Credit Cola"},   {TWareType::wtMinutes, u"Time Cola"},     {TWareType::wtApplication, u"App Cola"},
        {TWareType::wtUrl, u"Web Cola"},         {TWareType::wtAnother, u"Cola"},          {TWareType::wtCreditTransfer, u"Transfer Cola"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WareDisplayName(*languages, c.wareType, 2, u"Cola"_s), QString::fromUtf16(c.name));
}

// Negative amounts and anything above the largest transaction amount by even one raw unit are
// refused. Zero is allowed for other items but not for credit.
TEST_F(CashDesk, AmountsAreHeldToTheBoundsOfAStationsAmounts)
{
    sellWares({TWareType::wtProduct, TWareType::wtCredit, TWareType::wtAnother});
    const Currency largest = Currency::fromUnits(Currency::LargestTransactionUnits);
    struct Case
    {
        Currency amount;
        CashDeskError otherItem;
        CashDeskError credit;
    };
    const Case cases[] = {
        {money(-0.01), CashDeskError::NegativeAmount, CashDeskError::NegativeAmount},
        {Currency(), CashDeskError::None, CashDeskError::ZeroAmount},
        {largest, CashDeskError::None, CashDeskError::None},
        {largest + Currency::fromRaw(1), CashDeskError::AmountTooLarge, CashDeskError::AmountTooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount.raw());
        model.Open(sales, {}, TBillType::bltAnother);
        EXPECT_EQ(model.AddOtherItem(u"Repair"_s, c.amount, Currency()), c.otherItem);
        EXPECT_EQ(model.AddCredit(c.amount), c.credit);
        EXPECT_EQ(model.Lines().size(), (c.otherItem == CashDeskError::None) + (c.credit == CashDeskError::None));
    }
    // 999999999 × 1.20 is beyond one transaction, though each number fits.
    model.Open(sales, {}, TBillType::bltProduct);
    EXPECT_EQ(model.AddProduct(product(1), u"999999999"), CashDeskError::AmountTooLarge);
    EXPECT_TRUE(model.Lines().isEmpty());
}

// With two decimals, a German comma and an optional currency sign with spaces are accepted. A dot,
// a third decimal, an empty entry or an overflowing number is refused, and the amount is left at
// zero.
TEST_F(CashDesk, TypedMoneyIsAPlainAmountOrOneInTheMoneyFormatWithTheCurrencysDecimals)
{
    model.setSettings({u"0.00 €"_s, QLocale(QLocale::German, QLocale::Germany), money(19), 2});
    struct Case
    {
        const char16_t *typed;
        CashDeskError error;
        Currency amount;
    };
    const Case cases[] = {
        {u"2,50", CashDeskError::None, money(2.50)},
        {u" 2,50 € ", CashDeskError::None, money(2.50)},
        {u"3", CashDeskError::None, money(3)},
        {u"-1", CashDeskError::None, money(-1)},
        {u"2,505", CashDeskError::TooManyDecimals, {}},
        {u"2.50", CashDeskError::InvalidAmount, {}},
        {u"abc", CashDeskError::InvalidAmount, {}},
        {u"", CashDeskError::InvalidAmount, {}},
        {u"99999999999999999999", CashDeskError::InvalidAmount, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        Currency amount;
        EXPECT_EQ(model.TypedMoney(QStringView(c.typed), amount), c.error);
        EXPECT_EQ(amount, c.amount);
    }
}

// The testers check each item model's consistency and fail at once on any breach. The product
// model lists group 2, and the code model drops AAA once it is on a line.
TEST_F(CashDesk, TheItemModelsShowTheLinesAndWhatIsLeftToPick)
{
    CashDeskLinesModel lines(model, *languages);
    CashDeskPickModel products(CashDeskPickModel::Kind::Products, model, *languages);
    CashDeskPickModel codes(CashDeskPickModel::Kind::Codes, model, *languages);
    QAbstractItemModelTester linesTester{&lines, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester productsTester{&products, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester codesTester{&codes, QAbstractItemModelTester::FailureReportingMode::Fatal};
    const auto row = [](const QAbstractItemModel &items, int index) {
        QStringList cells;
        for (int column = 0; column < items.columnCount(); ++column)
            cells.append(items.index(index, column).data().toString());
        return cells;
    };

    model.Open(sales, {}, TBillType::bltProduct);
    products.reload(2);
    codes.reload();
    ASSERT_EQ(products.rowCount(), 1);
    EXPECT_EQ(row(products, 0), QStringList({u"Cola"_s, u"1,20 €"_s, u"10"_s}));
    EXPECT_EQ(codes.rowCount(), 2);

    ASSERT_EQ(model.AddProduct(products.product(0), u"3"), CashDeskError::None);
    ASSERT_EQ(model.AddCode(codes.code(0)), CashDeskError::None);

    ASSERT_EQ(lines.rowCount(), 2);
    // The VAT column shows 0.5748 rounded to 0,57 €.
    EXPECT_EQ(row(lines, 0), QStringList({u"3x Cola"_s, u"0,57 €"_s, u"3,60 €"_s}));
    EXPECT_EQ(row(lines, 1), QStringList({u"Code AAA"_s, u"0,00 €"_s, u"2,00 €"_s}));
    EXPECT_EQ(row(codes, 0), QStringList({u"BBB"_s, u"5,00 €"_s}));
    EXPECT_EQ(codes.rowCount(), 1);
}

// Captions depend on the bill kind. Top-ups are sold as time for prepaid sessions and as credit
// for user and code sessions, and postpaid sessions have none.
TEST_F(CashDesk, BillsAreCaptionedByKindAndTopUpsFollowTheSessionKind)
{
    EXPECT_EQ(BillCaption(*languages, TBillType::bltEnd, u"PC 4"_s), u"Final bill PC 4"_s);
    EXPECT_EQ(BillCaption(*languages, TBillType::bltOrder, u"PC 4"_s), u"Bill PC 4"_s);

    EXPECT_EQ(TopUpBillType(TSessionType::stPrepaid), TBillType::bltMinutes);
    EXPECT_EQ(TopUpBillType(TSessionType::stUser), TBillType::bltCredit);
    EXPECT_EQ(TopUpBillType(TSessionType::stCode), TBillType::bltCredit);
    EXPECT_EQ(TopUpBillType(TSessionType::stPostpaid), std::nullopt);
}

} // namespace
