// TkxDataSet: the server's settings (table Setting).

#include "data/TkxDataSet.h"

#include "data/Sql.h"

#include <algorithm>

namespace {

// Money has four decimals; more places would only show zeros, and an absurd count in the row
// must not build an absurd text.
constexpr int MaxCurrencyDigits = 4;

// The console's money pattern (Currency::format) with the currency symbol: digits decimals, the
// symbol placed as CurrencyPlacement says: 0 "€ 0.00", 1 "0.00 €", 2 "€0.00", 3 "0.00€".
QString currencyFormat(const QString &symbol, int digits, int placement)
{
    const QString number = digits == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(digits, u'0');
    switch (placement) {
    case 0: return symbol + u' ' + number;
    case 1: return number + u' ' + symbol;
    case 2: return symbol + number;
    case 3: return number + symbol;
    default: return number;
    }
}

} // namespace

void TkxDataSet::LoadServerSettings(TServerSettingRec &Rec)
{
    if (!IsConnected())
        return;
    Sql::firstRow(db(), "SELECT * FROM Setting ORDER BY rowid LIMIT 1", {}, [&](const SQLite::Statement &row) {
        const auto text = [&row](const char *column) { return Sql::text(row.getColumn(column)); };
        const auto flag = [&row](const char *column) { return Sql::flag(row.getColumn(column)); };
        Rec.Tax = GetTaxPercent(Sql::integer(row.getColumn("TaxID")));
        Rec.ReceiptLanguage = text("ReceiptLanguage");
        Rec.ReceiptTitle = text("ReceiptTitle");
        Rec.ReceiptHeader = text("ReceiptHeader");
        Rec.ReceiptFooter = text("ReceiptFooter");
        Rec.ReceiptLogo = text("ReceiptLogo");
        Rec.ReceiptPrinter = text("ReceiptPrinter");
        Rec.ShowReceiptLogo = flag("ShowReceiptLogo");
        Rec.ReceiptPageWidth = Sql::integer(row.getColumn("ReceiptPageWidth"));
        Rec.WarningEnabled = flag("WarningEnabled");
        Rec.OrderWarningEnabled = flag("OrderWarningEnabled");
        Rec.OrderWarningFile = text("OrderWarningFile");
        Rec.MessageWarningEnabled = flag("MessageWarningEnabled");
        Rec.MessageWarningFile = text("MessageWarningFile");
        Rec.LowInventoryWarningEnabled = flag("LowInventoryWarningEnabled");
        Rec.LowInventoryWarningFile = text("LowInventoryWarningFile");
        Rec.EndOfBillableSessionWarningEnabled = flag("EndOfBillableSessionWarningEnabled");
        Rec.EndOfBillableSessionWarningFile = text("EndOfBillableSessionWarningFile");
        Rec.Language = text("Language");
        Rec.CurrencyDigits = std::clamp(Sql::integer(row.getColumn("CurrencyDigits")), 0, MaxCurrencyDigits);
        Rec.CurrencyFormat = currencyFormat(text("CurrencySymbol"), Rec.CurrencyDigits, Sql::integer(row.getColumn("CurrencyPlacement")));
        Rec.AllowTicketStations = flag("AllowTicketStations");
        Rec.TicketStationPassword = text("TicketStationPassword");
    });
}
