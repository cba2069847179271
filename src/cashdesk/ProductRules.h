#pragma once

#include "base/Currency.h"
#include "data/DataRecords.h"
#include "texts/TextId.h"

#include <QLocale>
#include <QString>

#include <optional>

// What the operator typed into the product edit dialog: the numbers as typed, the group and the
// tax by their keys.
struct ProductEntry
{
    int ProdID = 0;
    int ProdGrpID = 0;
    int TaxID = 1;
    QString ProdName;
    QString Quantity;
    QString WarningQuantity;
    QString Cost;
    QString Price;
    bool Show = true;
    // The stock the dialog showed: what the operator typed differs from it by the change they made.
    int ShownQuantity = 0;
};

// An entry checked: the row to store, or the text that says why it cannot be stored.
struct ProductCheck
{
    ProductRow Row;
    std::optional<TextId> Refusal;
};

// The rules of the products window that need no database.
namespace ProductRules {

// Stations receive names of at most this many characters.
inline constexpr int MaxNameLength = 100;

// A name is stored trimmed and must not be empty then. An empty price or cost is 0, an empty stock
// or warning level too; amounts are plain numbers in the locale from 0 to what one sale may carry,
// stock and warning level whole numbers from 0 on.
ProductCheck checkProduct(const ProductEntry &entry, const QLocale &locale);
// The row as the edit dialog shows it, so that checking the unchanged entry gives the row back.
ProductEntry entryOf(const ProductRow &row, const QLocale &locale);
// The group stored under the trimmed name, or why it cannot be.
std::optional<TextId> checkGroupName(const QString &name);

// An amount as the edit dialog shows it: at least two decimals, no more than it has.
QString amountText(Currency amount, const QLocale &locale);
// A VAT percentage as the windows show it: "19", "7.5" in the locale.
QString percentText(Currency percent, const QLocale &locale);
// The question before deleting: its opening text, the quoted name, its closing text.
QString deleteQuestion(const QString &opening, const QString &name, const QString &closing);
// The stock has come down to the warning level or below it.
inline bool lowOnStock(int quantity, int warningQuantity)
{
    return quantity <= warningQuantity;
}

} // namespace ProductRules
