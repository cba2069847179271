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
    // Digits 2 gives "0.00", and digits 0 gives "0" with no point. With symbol "€" and placement 1
    // the result is "0.00 €".
    const QString number = digits == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(digits, u'0');
    switch (placement) {
    case 0: return symbol + u' ' + number;
    case 1: return number + u' ' + symbol;
    case 2: return symbol + number;
    case 3: return number + symbol;
    // Any other placement, read unchecked from the row, yields the bare number without a symbol.
    default: return number;
    }
}

} // namespace

void TkxDataSet::LoadServerSettings(TServerSettingRec &rec)
{
    if (!IsConnected())
        return;
    // Only the first row in rowid order is read. With no row, or when disconnected, rec keeps its
    // values.
    Sql::firstRow(db(), "SELECT * FROM Setting ORDER BY rowid LIMIT 1", {}, [&](const SQLite::Statement &row) {
        const auto text = [&row](const char *column) { return Sql::text(row.getColumn(column)); };
        const auto flag = [&row](const char *column) { return Sql::flag(row.getColumn(column)); };
        // The tax is looked up through the row's TaxID rather than read as a percent from this
        // row.
        rec.Tax = GetTaxPercent(Sql::integer(row.getColumn("TaxID")));
        rec.ReceiptLanguage = text("ReceiptLanguage");
        rec.ReceiptTitle = text("ReceiptTitle");
        rec.ReceiptHeader = text("ReceiptHeader");
        rec.ReceiptFooter = text("ReceiptFooter");
        rec.ReceiptLogo = text("ReceiptLogo");
        rec.ReceiptPrinter = text("ReceiptPrinter");
        rec.ShowReceiptLogo = flag("ShowReceiptLogo");
        rec.ReceiptPageWidth = Sql::integer(row.getColumn("ReceiptPageWidth"));
        rec.WarningEnabled = flag("WarningEnabled");
        rec.OrderWarningEnabled = flag("OrderWarningEnabled");
        rec.OrderWarningFile = text("OrderWarningFile");
        rec.MessageWarningEnabled = flag("MessageWarningEnabled");
        rec.MessageWarningFile = text("MessageWarningFile");
        rec.LowInventoryWarningEnabled = flag("LowInventoryWarningEnabled");
        rec.LowInventoryWarningFile = text("LowInventoryWarningFile");
        rec.EndOfBillableSessionWarningEnabled = flag("EndOfBillableSessionWarningEnabled");
        rec.EndOfBillableSessionWarningFile = text("EndOfBillableSessionWarningFile");
        rec.Language = text("Language");
        // Example: a stored 7 becomes 4 and -1 becomes 0. The clamped count also builds
        // CurrencyFormat below.
        rec.CurrencyDigits = std::clamp(Sql::integer(row.getColumn("CurrencyDigits")), 0, MaxCurrencyDigits);
        rec.CurrencyFormat = currencyFormat(text("CurrencySymbol"), rec.CurrencyDigits, Sql::integer(row.getColumn("CurrencyPlacement")));
        rec.AllowTicketStations = flag("AllowTicketStations");
        rec.TicketStationPassword = text("TicketStationPassword");
    });
}
