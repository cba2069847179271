#pragma once

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/Enums.h"
#include "link/MessageRecords.h"

#include <QList>
#include <QLocale>
#include <QString>

// The records the data set fills besides the row objects, and the lists of wire records it hands
// out.

using TProductList = QList<TProductRec>;
using TFlatPricingList = QList<TFlatPricingRec>;
using TSaleList = QList<TSaleRec>;
using TOrderList = QList<TOrderRec>;
using TLogHistoryList = QList<TLogHistoryRec>;

// The header of a receipt. ClientID, SessionID and AccountID are -1 when the sale has none.
struct TReceipt
{
    int ReceiptID = 0; // filled in when the receipt is stored
    int ClientID = 0;
    int SessionID = 0;
    int AccountID = 0;
    TSessionType SessionType = TSessionType::stNone;
    TAccountType AccountType = TAccountType::atNone;
    TDateTime ReceiptDate = 0;
    TPayType PayType = TPayType::ptCash;
};

// The Setting row as the server holds it.
struct TServerSettingRec
{
    // The VAT of time and credit sales, a percentage (19 % is 19.0000).
    Currency Tax;
    QString ReceiptLanguage;
    QString ReceiptTitle;
    QString ReceiptHeader;
    QString ReceiptFooter;
    QString ReceiptLogo;
    QString ReceiptPrinter;
    bool ShowReceiptLogo = false;
    int ReceiptPageWidth = 0;
    bool WarningEnabled = false;
    bool OrderWarningEnabled = false;
    QString OrderWarningFile;
    bool MessageWarningEnabled = false;
    QString MessageWarningFile;
    bool LowInventoryWarningEnabled = false;
    QString LowInventoryWarningFile;
    bool EndOfBillableSessionWarningEnabled = false;
    QString EndOfBillableSessionWarningFile;
    QString Language;
    // A number pattern of Currency::format, with the currency symbol: "0.00 €".
    QString CurrencyFormat;
    // The decimals of CurrencyFormat (0 to 4): what a receipt shows of an amount.
    int CurrencyDigits = 2;
    bool AllowTicketStations = false;
    QString TicketStationPassword;
    // The separators money is written with: not of the row but of the server that holds it
    // (TServer::setLocale), never the process's default.
    QLocale Locale = QLocale::c();

    // An amount written as the console writes money: in CurrencyFormat, "0.00" while it is empty.
    QString CurrencyText(Currency amount) const
    {
        return amount.format(CurrencyFormat.isEmpty() ? QStringLiteral("0.00") : CurrencyFormat, Locale);
    }

    bool operator==(const TServerSettingRec &) const = default;
};

// Whether an account books a flat rate at every login, and which.
struct TAccountFlatId
{
    bool Found = false;
    QString FlatId;
};

// The end of a flat rate booked on an account.
struct TFlatEndInfo
{
    bool HasFlat = false;
    TDateTime EndTime = 0;
};

// A flat rate looked up by its FlatId; Id is -1 when there is none.
struct TFlatRateInfo
{
    int Id = -1;
    int Seconds = 0;
    Currency Price;
    // Now plus the duration: when the flat rate would end if booked now.
    TDateTime EndTime = 0;
};

// One order of a running session as the order list shows it: its lines summed.
struct OrderListRow
{
    int SessionID = 0;
    int OrderID = 0;
    int ClientID = 0;
    QString ClientName;
    Currency Total;
};

// A product group as the cash desk offers it for choosing products and the products window edits
// it. ProdGrpID is 0 until the group is stored.
struct ProductGroupRow
{
    int ProdGrpID = 0;
    QString ProdGrpName;

    bool operator==(const ProductGroupRow &) const = default;
};

// A product as the products window edits it: its row with the keys of its group and tax. The
// values given here are those of a new product; ProdID is 0 until it is stored.
struct ProductRow
{
    int ProdID = 0;
    int ProdGrpID = 0;
    int TaxID = 1;
    QString ProdName;
    Currency Cost;
    Currency Price;
    int Quantity = 0;
    int WarningQuantity = 0;
    bool Show = true;

    bool operator==(const ProductRow &) const = default;
};

// A VAT rate of the Taxes table.
struct TaxRow
{
    int TaxID = 0;
    QString TaxName;
    Currency PercentVAT;

    bool operator==(const TaxRow &) const = default;
};

// An employee as the login's name list offers them.
struct EmployeeNameRow
{
    int EmployeeID = 0;
    QString UserName;
};

// A prepaid code that is still for sale.
struct UnsoldCodeRow
{
    int CodeID = 0;
    QString Code;
    Currency Credit;
};

// Whether an account is logged in at a station now, and whether its expiry rules have ended it.
struct AccountState
{
    bool InUse = false;
    bool Expired = false;
};

// A line of an account's statement as its overview shows it: the statement's record (Amount
// negative when paid from credit), the VAT contained in the line's stored amount, and the user
// name of the employee who booked it (empty when that employee is gone).
struct AccountStatementRow
{
    TSaleRec Sale;
    Currency VAT;
    QString Employee;
};
