/*
 * Checks what a station sends before it is booked: amounts taken in, sale records and order lines.
 * Each public check builds a text naming the input and runs the shared faults (AmountFault,
 * VatFault, the ware and pay type sets). It then rewrites the record to what the server books,
 * using the stored product from the lookup and Cut for the currency's decimals. On the first fault
 * it calls Refuse, which tells the Refusals function and returns nothing.
 */
#include "billing/sales/StationInput.h"

#include "data/TkxDataSet.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The wares a station may sell on its own; Sale refuses any other ware, and any raw ware byte
// outside the enumeration.
constexpr TWareTypes StationWares{TWareType::wtProduct, TWareType::wtPrint, TWareType::wtApplication, TWareType::wtUrl,
                                  TWareType::wtAnother};
// What a station's session may leave a sale to, as far as the session offers it.
constexpr TPayTypes SessionPayments{TPayType::ptDebit, TPayType::ptCredit};

const Currency HundredPercent = Currency::fromUnits(100);

// Exact, with every decimal the station sent.
QString MoneyText(Currency amount)
{
    return amount.format(QStringLiteral("0.00##"), QLocale::c());
}

QString WareName(quint8 raw)
{
    static constexpr std::array Names{"product", "code", "print job", "credit", "minutes", "application", "web address",
                                      "other item", "credit transfer"};
    // A raw byte past the table is named by its number, so a refusal text never indexes out of
    // range.
    return raw < Names.size() ? QString::fromLatin1(Names[raw]) : QStringLiteral("unknown ware %1").arg(raw);
}

QString PayName(quint8 raw)
{
    static constexpr std::array Names{"cash", "credit", "the open bill", "machine cash", "a code", "PayPal"};
    return raw < Names.size() ? QString::fromLatin1(Names[raw]) : QStringLiteral("unknown pay type %1").arg(raw);
}

QString SaleText(const TSaleRec &sale)
{
    return QStringLiteral("sale of \"%1\" (%2, quantity %3, amount %4, paid by %5)")
        .arg(sale.WareName.text(), WareName(sale.WareType.raw()))
        .arg(qint32(sale.Quantity))
        .arg(MoneyText(sale.Amount), PayName(sale.PayType.raw()));
}

QString OrderLineText(const TOrderRec &line, qsizetype index, qsizetype count)
{
    return QStringLiteral("order line %1 of %2 (product %3 \"%4\", quantity %5, price %6)")
        .arg(index + 1)
        .arg(count)
        .arg(qint32(line.ProdID))
        .arg(line.ProdName.text())
        .arg(qint32(line.Quantity))
        .arg(MoneyText(line.Price));
}

// Why an amount of money may not be booked at all; empty when it may.
QString AmountFault(Currency amount)
{
    if (amount < Currency())
        return QStringLiteral("the amount is negative");
    if (!amount.fitsOneTransaction())
        return QStringLiteral("the amount is beyond any transaction");
    return {};
}

QString VatFault(Currency percent)
{
    // Both ends are allowed: 0 and 100 pass.
    if (percent < Currency() || percent > HundredPercent)
        return QStringLiteral("the VAT rate is not between 0 and 100 %");
    return {};
}

} // namespace

// Decimals outside 0 to 4 are clamped, so 6 acts as 4 and -1 as 0; the loop in Cut relies on this
// range.
StationInput::StationInput(int currencyDigits, ProductLookup product, Refusals refused)
    : m_digits(std::clamp(currencyDigits, 0, 4))
    , m_product(std::move(product))
    , m_refused(std::move(refused))
{
}

StationInput StationInput::Of(const TServerSettingRec &settings, TkxDataSet *dataSet, Refusals refused)
{
    // Without a data set every lookup is empty: every product sale is refused, and every order
    // line is kept as an unknown product.
    const ProductLookup product = [dataSet](int prodId) { return dataSet ? dataSet->FindProduct(prodId) : std::nullopt; };
    return StationInput(settings.CurrencyDigits, product, std::move(refused));
}

std::nullopt_t StationInput::Refuse(const QString &what, const QString &why) const
{
    // The refusal is still returned when no one listens.
    if (m_refused)
        m_refused(what + QStringLiteral(": ") + why);
    return std::nullopt;
}

Currency StationInput::Cut(Currency amount) const
{
    qint64 unit = 1;
    // Unit is 10 to the power of the decimals Cut removes: with m_digits 2 it is 100, so raw 12345
    // becomes 12300; with 4 it stays 1 and nothing is cut.
    for (int digit = m_digits; digit < 4; ++digit)
        unit *= 10;
    // Integer division truncates towards zero.
    return Currency::fromRaw(amount.raw() / unit * unit);
}

std::optional<Currency> StationInput::PrepaidStart(const QString &request, Currency amount) const
{
    return TakenIn(request, amount, false);
}

std::optional<Currency> StationInput::TopUp(const QString &request, Currency amount) const
{
    return TakenIn(request, amount, true);
}

std::optional<Currency> StationInput::TakenIn(const QString &request, Currency amount, bool moreThanNothing) const
{
    const QString what = request + u' ' + MoneyText(amount);
    if (const QString fault = AmountFault(amount); !fault.isEmpty())
        return Refuse(what, fault);
    const Currency booked = Cut(amount);
    // Zero is tested after cutting, so with 2 decimals an amount of raw 50 becomes nothing and a
    // top-up is refused; a prepaid start may still be zero.
    if (moreThanNothing && booked.isZero())
        return Refuse(what, QStringLiteral("that is no money"));
    return booked;
}

std::optional<TSaleRec> StationInput::Sale(const TSaleRec &sale, const OfferedPayTypes &sessionPayTypes) const
{
    const QString what = SaleText(sale);
    const std::optional<TWareType> ware = sale.WareType.value();
    // value() is empty for a raw byte outside the enumeration.
    if (!ware || !StationWares.contains(*ware))
        return Refuse(what, QStringLiteral("only the server books this kind of ware"));
    if (sale.Quantity < 1)
        return Refuse(what, QStringLiteral("the quantity is not positive"));
    if (const QString fault = AmountFault(sale.Amount); !fault.isEmpty())
        return Refuse(what, fault);
    if (const QString fault = VatFault(sale.PercentVAT); !fault.isEmpty())
        return Refuse(what, fault);

    TSaleRec booked = sale;
    if (*ware == TWareType::wtProduct) {
        const std::optional<TProductRec> product = m_product(qint32(sale.WareID));
        if (!product)
            return Refuse(what, QStringLiteral("there is no product %1").arg(qint32(sale.WareID)));
        // Saturates rather than overflows, and a saturated total matches no station's amount.
        const Currency price = product->Price;
        // The station's amount must equal the stored price times the quantity exactly, and it is
        // booked as sent, without Cut.
        if (price.multipliedBy(qint32(sale.Quantity)) != sale.Amount.get())
            return Refuse(what, QStringLiteral("the product's price is %1").arg(MoneyText(price)));
        booked.WareName = product->ProdName.text();
        booked.PercentVAT = product->PercentVAT.get();
    } else {
        // Only non-product amounts are cut, and the amount checks above ran on the amount as sent.
        booked.Amount = Cut(sale.Amount);
    }
    booked.PayAmount = booked.Amount;

    // The station's cash slot is always payable; a session adds only debit and credit, and only
    // those it offers for the booked amount.
    TPayTypes payable{TPayType::ptMachineCash};
    if (sessionPayTypes)
        payable = payable | (sessionPayTypes(booked.Amount) & SessionPayments);
    const std::optional<TPayType> payType = sale.PayType.value();
    if (!payType || !payable.contains(*payType))
        return Refuse(what, QStringLiteral("it cannot be paid by %1 here").arg(PayName(sale.PayType.raw())));
    return booked;
}

std::optional<TOrderList> StationInput::Order(const TOrderList &lines) const
{
    TOrderList booked = lines;
    for (qsizetype index = 0; index < booked.size(); ++index) {
        TOrderRec &line = booked[index];
        // The text describes the line as the station sent it, not the rewritten copy.
        const QString what = OrderLineText(lines[index], index, lines.size());
        // These checks run on the station's values before a stored product replaces them, so an
        // out-of-range price or VAT refuses even a line of a known product.
        if (line.Quantity < 1)
            return Refuse(what, QStringLiteral("the quantity is not positive"));
        if (const QString fault = AmountFault(line.Price); !fault.isEmpty())
            return Refuse(what, fault);
        if (const QString fault = VatFault(line.PercentVAT); !fault.isEmpty())
            return Refuse(what, fault);
        if (const std::optional<TProductRec> product = m_product(qint32(line.ProdID))) {
            line.ProdName = product->ProdName.text();
            line.Price = product->Price.get();
            line.PercentVAT = product->PercentVAT.get();
        } else {
            line.Price = Cut(line.Price);
        }
        // Saturates rather than overflows, and a saturated total does not fit.
        if (!line.Price.get().multipliedBy(qint32(line.Quantity)).fitsOneTransaction())
            return Refuse(what, QStringLiteral("the line's total is beyond any transaction"));
    }
    return booked;
}
