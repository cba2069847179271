#include "TkxServerDataSet.h"

#include "Sql.h"
#include "TKorvaneDocument.h"

void TkxServerDataSet::BuildConfiguration(int ProfileID, int PricingID, QString &XmlText, bool Active, const QString &ClientName)
{
    TkxDataSet::BuildConfiguration(ProfileID, PricingID, XmlText, Active, ClientName);
    if (!IsConnected())
        return;
    TKorvaneDocument document = NewConfigurationDocument();
    document.setXMLText(XmlText);
    TTallyra &tallyra = document.Korvane().Tallyra();
    const bool hasSettings = Sql::firstRow(
        db(), "SELECT TaxID, CurrencySymbol, CurrencyIsoSymbol, CurrencyPlacement, CurrencyDigits FROM Setting ORDER BY rowid LIMIT 1", {},
        [&](const SQLite::Statement &row) {
            tallyra.setTax(GetTaxPercent(Sql::integer(row.getColumn(0))));
            TDisplayFormat &display = tallyra.DisplayFormat();
            display.setCurrSymbol(Sql::text(row.getColumn(1)));
            display.setCurrIsoSymbol(Sql::text(row.getColumn(2)));
            display.setCurrPlacement(Sql::integer(row.getColumn(3)));
            display.setCurrDigits(Sql::integer(row.getColumn(4)));
        });
    if (hasSettings)
        XmlText = document.XMLText();
}
