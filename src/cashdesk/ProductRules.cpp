/*
 * Turns the product edit dialog's text into a row to store, and a row back into text. checkProduct
 * parses and bounds each field and names only the first one that fails. entryOf writes a row in
 * the same forms, so an unchanged entry checks back to the same row. Helpers format amounts and
 * percentages and build delete questions.
 */
#include "cashdesk/ProductRules.h"

#include "texts/Texts.h"

namespace {

// An amount of the edit dialog: empty is 0.
std::optional<Currency> amountOf(const QString &text, const QLocale &locale)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return Currency();
    const std::optional<Currency> amount = Currency::parse(typed, locale);
    // Refused when the text cannot be parsed, is negative or exceeds what one transaction may
    // carry.
    if (!amount || *amount < Currency() || !amount->fitsOneTransaction())
        return std::nullopt;
    return amount;
}

// A count of the edit dialog: empty is 0.
std::optional<int> countOf(const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return 0;
    // Only ASCII digits pass, so signs, inner spaces and group separators are refused. toInt then
    // refuses counts beyond int, such as "99999999999".
    for (const QChar c : typed) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int count = typed.toInt(&ok);
    return ok ? std::optional<int>(count) : std::nullopt;
}

} // namespace

namespace ProductRules {

ProductCheck checkProduct(const ProductEntry &entry, const QLocale &locale)
{
    ProductCheck check;
    ProductRow &row = check.Row;
    row.ProdID = entry.ProdID;
    row.ProdGrpID = entry.ProdGrpID;
    row.TaxID = entry.TaxID;
    row.ProdName = entry.ProdName.trimmed().left(MaxNameLength);
    row.Show = entry.Show;
    const std::optional<Currency> cost = amountOf(entry.Cost, locale);
    const std::optional<Currency> price = amountOf(entry.Price, locale);
    const std::optional<int> quantity = countOf(entry.Quantity);
    const std::optional<int> warningQuantity = countOf(entry.WarningQuantity);
    // Fields are tested in a fixed order: name, stock, warning level, cost, price.
    if (row.ProdName.isEmpty())
        check.Refusal = Texts::Products::EmptyProductName;
    else if (!quantity)
        check.Refusal = Texts::Products::InvalidStock;
    else if (!warningQuantity)
        check.Refusal = Texts::Products::InvalidWarningLevel;
    else if (!cost)
        check.Refusal = Texts::Products::InvalidCost;
    else if (!price)
        check.Refusal = Texts::Products::InvalidPrice;
    // On refusal the row keeps its numeric defaults; only the keys, the trimmed name and Show are
    // filled.
    if (check.Refusal)
        return check;
    row.Quantity = *quantity;
    row.WarningQuantity = *warningQuantity;
    row.Cost = *cost;
    row.Price = *price;
    return check;
}

ProductEntry entryOf(const ProductRow &row, const QLocale &locale)
{
    // Quantity is given twice: once as typed text and once as ShownQuantity, against which a save
    // measures the stock change.
    return {row.ProdID,
            row.ProdGrpID,
            row.TaxID,
            row.ProdName,
            QString::number(row.Quantity),
            QString::number(row.WarningQuantity),
            amountText(row.Cost, locale),
            amountText(row.Price, locale),
            row.Show,
            row.Quantity};
}

std::optional<TextId> checkGroupName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return Texts::Products::EmptyGroupName;
    return std::nullopt;
}

QString amountText(Currency amount, const QLocale &locale)
{
    // At least two decimals, so 2.5 reads "2.50"; more show only when the amount has them.
    return amount.format(QStringLiteral("0.00##"), locale);
}

QString percentText(Currency percent, const QLocale &locale)
{
    return percent.format(QStringLiteral("0.####"), locale);
}

QString deleteQuestion(const QString &opening, const QString &name, const QString &closing)
{
    // The name is put in double quotes as it stands, with no escaping.
    return QStringLiteral("%1 \"%2\" %3").arg(opening, name, closing);
}

} // namespace ProductRules
