/*
 * Fills the tax and currency display of the configuration sent to stations from the Setting row
 * with the lowest rowid.
 */
#include "data/TkxServerDataSet.h"

#include "data/Sql.h"

void TkxServerDataSet::CompleteConfiguration(TKorvane &configuration)
{
    TTallyra &tallyra = configuration.Tallyra();
    // Columns are read by position, so the SELECT list must keep the order that indices 0 to 4
    // below expect. ORDER BY rowid with LIMIT 1 picks the earliest row if the table holds several.
    Sql::firstRow(db(), "SELECT TaxID, CurrencySymbol, CurrencyIsoSymbol, CurrencyPlacement, CurrencyDigits FROM Setting ORDER BY rowid LIMIT 1", {},
                  [&](const SQLite::Statement &row) {
                      // The column holds a TaxID, which GetTaxPercent turns into the percent the
                      // configuration keeps.
                      tallyra.setTax(GetTaxPercent(Sql::integer(row.getColumn(0))));
                      TDisplayFormat &display = tallyra.DisplayFormat();
                      display.setCurrSymbol(Sql::text(row.getColumn(1)));
                      display.setCurrIsoSymbol(Sql::text(row.getColumn(2)));
                      display.setCurrPlacement(Sql::integer(row.getColumn(3)));
                      display.setCurrDigits(Sql::integer(row.getColumn(4)));
                  });
}
