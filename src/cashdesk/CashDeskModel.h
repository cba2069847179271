#pragma once

#include "base/Currency.h"
#include "base/Enums.h"
#include "base/OperationResult.h"
#include "billing/sales/TCostInfo1.h"
#include "data/DataRecords.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CashDeskBill;
class Clock;
class Languages;
class TkxDataSet;
class TSales;

// The pages of the cash desk, one per kind of line it can add.
enum class CashDeskPage {
    Products,
    Codes,
    PrepaidTime,
    Credit,
    OtherItems,
};

// Why the cash desk refused to add a line.
enum class CashDeskError {
    None,
    // The cash desk is not open, or its sales object is gone.
    NotOpen,
    // The sales object does not sell this kind of ware.
    PageNotOffered,
    // A quantity or number of minutes that is not made of digits, or too large.
    InvalidNumber,
    ZeroAmount,
    // Money is never paid out at the cash desk.
    NegativeAmount,
    // A line's amount beyond what one transaction may carry (Currency::fitsOneTransaction).
    AmountTooLarge,
    // Typed money that is not an amount.
    InvalidAmount,
    // Typed money with more decimals than the currency shows: the receipt would not show it.
    TooManyDecimals,
    // "Hinzufügen" of prepaid time before "Berechnen" gave any minutes.
    NoTimeCalculated,
    EmptyName,
    // The code is sold or already on a line.
    CodeNotAvailable,
};

// One VAT rate the operator can give another item.
struct VatChoice
{
    QString Text; // as the Taxes table holds it: "19", "7.5"
    Currency Percent;
};

// The cash desk without its window: the lines of one sale, what may be added to them, their totals
// and VAT, the pay type, and booking through the sales object it was opened with. The window shows
// what this model holds and passes the operator's input on.
//
// The model holds the bill and its sales object only while it is open. It closes itself when a sale
// is complete, on any error while booking and when the sales object is destroyed, and then raises
// closing(), on which the window closes. Close() is the window's own cancel and raises nothing.
class CashDeskModel final : public QObject
{
    Q_OBJECT

public:
    // CurrencyFormat is the console's money pattern (Currency::format); DefaultVat the percentage
    // other items start with; CurrencyDigits the decimals the currency shows (0 to 4).
    struct Settings
    {
        QString CurrencyFormat;
        QLocale Locale = QLocale::c();
        Currency DefaultVat;
        int CurrencyDigits = 4;
    };

    CashDeskModel(TkxDataSet &dataSet, const Languages &languages, const Clock &clock, Settings settings,
                  QObject *parent = nullptr);
    ~CashDeskModel() override;

    // For the next sale: the console's money format and default VAT may have changed since.
    void setSettings(Settings settings) { m_settings = std::move(settings); }
    // An amount in the console's money format.
    QString MoneyText(Currency amount) const;
    // Reads typed money into Amount: a plain amount in the locale ("2,50"), or as the money format
    // writes it ("2,50 €"), with no more decimals than the currency shows. InvalidAmount for any
    // other text or an amount beyond the Currency range.
    CashDeskError TypedMoney(QStringView text, Currency &amount) const;

    // Starts a sale on the bill with its lines; its bill type chooses the first page. A model that
    // is still open is closed first, without booking. A bill whose sales object is gone opens
    // nothing.
    void Open(std::shared_ptr<CashDeskBill> bill);
    // The same on a sales object booked in the data set's transactions (SalesBill).
    void Open(TSales &sales, const TSaleList &list, TBillType billType);
    // Lets go of the sales object without booking; code marks are dropped.
    void Close();
    bool IsOpen() const { return m_sales != nullptr; }

    // The pages the sales object's ware types offer, in the window's order, and the one shown first.
    QList<CashDeskPage> Pages() const { return m_pages; }
    CashDeskPage FirstPage() const { return m_firstPage; }

    // Pick lists. Product groups start with the entry for all groups (ProdGrpID -1); products are
    // those offered for sale, of one group or (-1) of all; codes are the unsold ones not on a line.
    QList<ProductGroupRow> ProductGroups() const;
    TProductList Products(int prodGrpId) const;
    QList<UnsoldCodeRow> Codes() const;
    // The Taxes percentages and "0"; DefaultVatChoice is the index of the default VAT among them.
    QList<VatChoice> VatChoices() const;
    int DefaultVatChoice() const;

    // Adding lines. Quantities and minutes are typed digits; empty or 0 gives the default.
    CashDeskError AddProduct(const TProductRec &product, QStringView quantityText);
    CashDeskError AddCode(const UnsoldCodeRow &code);
    // "Berechnen": the price of the typed minutes (empty or 0: 5) on the sales object's tariff.
    CashDeskError CalculateTime(QStringView minutesText);
    std::optional<TCostInfo1> TimeQuote() const { return m_timeQuote; }
    // "Hinzufügen": the calculated time as a credit line.
    CashDeskError AddPrepaidTime();
    // Amounts are held to the bounds of a station's: never negative, and within one transaction.
    CashDeskError AddCredit(Currency amount);
    CashDeskError AddOtherItem(const QString &name, Currency price, Currency percentVat);
    // Removes a line; a code line gives its code back to the pick list.
    void RemoveLine(int index);

    // The lines as they will be booked, each with its display name and contained VAT.
    const TSaleList &Lines() const { return m_lines; }
    QString DisplayName(int index) const;
    Currency Vat(int index) const;
    Currency Total() const;
    Currency VatTotal() const;

    // Cash, credit and payment after the session, as far as the sales object offers them for the
    // total. When the chosen one is no longer offered, cash is chosen.
    TPayTypes EnabledPayTypes() const { return m_enabledPayTypes; }
    TPayType PayType() const { return m_payType; }
    // False (and nothing changes) for a pay type that is not enabled.
    bool setPayType(TPayType payType);
    bool CanBookAndPrint() const;

    // "Buchen": books the lines with the chosen pay type and marks the codes on them sold, all in
    // one transaction, and closes. A failed booking stored nothing; it says why.
    OperationResult Book();
    // "Buchen und Beleg drucken": the same, asking for the receipt of the booked lines before
    // closing. Refused while CanBookAndPrint does not hold.
    OperationResult BookAndPrint();

signals:
    void linesChanged();
    void payTypesChanged();
    // The booked lines, for the receipt print.
    void printReceipt(const TSaleList &lines);
    void closing();

private:
    CashDeskError CanAdd(CashDeskPage page) const;
    void AddLine(const TSaleRec &line);
    void AddCreditLine(const QString &name, Currency amount);
    void AfterLinesChanged();
    void UpdatePayTypes();
    OperationResult BookLines(bool print);
    void WriteCodeMarks(const TSaleList &booked);
    void Detach();

    TkxDataSet &m_dataSet;
    const Languages &m_languages;
    const Clock &m_clock;
    Settings m_settings;

    std::shared_ptr<CashDeskBill> m_bill;
    TSales *m_sales = nullptr;
    // The sales object's own OnDestroy, given back when the model lets go of it.
    std::function<void(TSales *)> m_salesOnDestroy;
    TWareTypes m_wareTypes;
    QList<CashDeskPage> m_pages;
    CashDeskPage m_firstPage = CashDeskPage::Products;
    TSaleList m_lines;
    // The codes on lines: marked sold, written when the sale is booked.
    QSet<int> m_markedCodes;
    std::optional<TCostInfo1> m_timeQuote;
    TPayTypes m_enabledPayTypes;
    TPayType m_payType = TPayType::ptCash;
    bool m_saleCompleted = false;
};
