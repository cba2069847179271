#include "billing/sales/StationInput.h"

#include "data/TkxDataSet.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr TWareTypes StationWares{TWareType::wtProduct, TWareType::wtPrint, TWareType::wtApplication, TWareType::wtUrl,
                                  TWareType::wtAnother};
// What a station's session may leave a sale to, as far as the session offers it.
constexpr TPayTypes SessionPayments{TPayType::ptDebit, TPayType::ptCredit};

const Currency HundredPercent = Currency::fromUnits(100);

// Exact, with every decimal the station sent.
QString MoneyText(Currency Amount)
{
    return Amount.format(QStringLiteral("0.00##"), QLocale::c());
}

QString WareName(quint8 Raw)
{
    static constexpr std::array Names{"product", "code", "print job", "credit", "minutes", "application", "web address",
                                      "other item", "credit transfer"};
    return Raw < Names.size() ? QString::fromLatin1(Names[Raw]) : QStringLiteral("unknown ware %1").arg(Raw);
}

QString PayName(quint8 Raw)
{
    static constexpr std::array Names{"cash", "credit", "the open bill", "machine cash", "a code", "PayPal"};
    return Raw < Names.size() ? QString::fromLatin1(Names[Raw]) : QStringLiteral("unknown pay type %1").arg(Raw);
}

QString SaleText(const TSaleRec &Sale)
{
    return QStringLiteral("sale of \"%1\" (%2, quantity %3, amount %4, paid by %5)")
        .arg(Sale.WareName.text(), WareName(Sale.WareType.raw()))
        .arg(qint32(Sale.Quantity))
        .arg(MoneyText(Sale.Amount), PayName(Sale.PayType.raw()));
}

QString OrderLineText(const TOrderRec &Line, qsizetype Index, qsizetype Count)
{
    return QStringLiteral("order line %1 of %2 (product %3 \"%4\", quantity %5, price %6)")
        .arg(Index + 1)
        .arg(Count)
        .arg(qint32(Line.ProdID))
        .arg(Line.ProdName.text())
        .arg(qint32(Line.Quantity))
        .arg(MoneyText(Line.Price));
}

// Why an amount of money may not be booked at all; empty when it may.
QString AmountFault(Currency Amount)
{
    if (Amount < Currency())
        return QStringLiteral("the amount is negative");
    if (!Amount.fitsOneTransaction())
        return QStringLiteral("the amount is beyond any transaction");
    return {};
}

QString VatFault(Currency Percent)
{
    if (Percent < Currency() || Percent > HundredPercent)
        return QStringLiteral("the VAT rate is not between 0 and 100 %");
    return {};
}

} // namespace

StationInput::StationInput(int CurrencyDigits, ProductLookup Product, Refusals Refused)
    : m_digits(std::clamp(CurrencyDigits, 0, 4))
    , m_product(std::move(Product))
    , m_refused(std::move(Refused))
{
}

StationInput StationInput::Of(const TServerSettingRec &Settings, TkxDataSet *DataSet, Refusals Refused)
{
    const ProductLookup product = [DataSet](int ProdID) { return DataSet ? DataSet->FindProduct(ProdID) : std::nullopt; };
    return StationInput(Settings.CurrencyDigits, product, std::move(Refused));
}

std::nullopt_t StationInput::Refuse(const QString &What, const QString &Why) const
{
    if (m_refused)
        m_refused(What + QStringLiteral(": ") + Why);
    return std::nullopt;
}

Currency StationInput::Cut(Currency Amount) const
{
    qint64 unit = 1;
    for (int digit = m_digits; digit < 4; ++digit)
        unit *= 10;
    // Integer division truncates towards zero.
    return Currency::fromRaw(Amount.raw() / unit * unit);
}

std::optional<Currency> StationInput::PrepaidStart(const QString &Request, Currency Amount) const
{
    return TakenIn(Request, Amount, false);
}

std::optional<Currency> StationInput::TopUp(const QString &Request, Currency Amount) const
{
    return TakenIn(Request, Amount, true);
}

std::optional<Currency> StationInput::TakenIn(const QString &Request, Currency Amount, bool MoreThanNothing) const
{
    const QString what = Request + u' ' + MoneyText(Amount);
    if (const QString fault = AmountFault(Amount); !fault.isEmpty())
        return Refuse(what, fault);
    const Currency booked = Cut(Amount);
    if (MoreThanNothing && booked.isZero())
        return Refuse(what, QStringLiteral("that is no money"));
    return booked;
}

std::optional<TSaleRec> StationInput::Sale(const TSaleRec &Sale, const OfferedPayTypes &SessionPayTypes) const
{
    const QString what = SaleText(Sale);
    const std::optional<TWareType> ware = Sale.WareType.value();
    if (!ware || !StationWares.contains(*ware))
        return Refuse(what, QStringLiteral("only the server books this kind of ware"));
    if (Sale.Quantity < 1)
        return Refuse(what, QStringLiteral("the quantity is not positive"));
    if (const QString fault = AmountFault(Sale.Amount); !fault.isEmpty())
        return Refuse(what, fault);
    if (const QString fault = VatFault(Sale.PercentVAT); !fault.isEmpty())
        return Refuse(what, fault);

    TSaleRec booked = Sale;
    if (*ware == TWareType::wtProduct) {
        const std::optional<TProductRec> product = m_product(qint32(Sale.WareID));
        if (!product)
            return Refuse(what, QStringLiteral("there is no product %1").arg(qint32(Sale.WareID)));
        // Saturates rather than overflows, and a saturated total matches no station's amount.
        const Currency price = product->Price;
        if (price.multipliedBy(qint32(Sale.Quantity)) != Sale.Amount.get())
            return Refuse(what, QStringLiteral("the product's price is %1").arg(MoneyText(price)));
        booked.WareName = product->ProdName.text();
        booked.PercentVAT = product->PercentVAT.get();
    } else {
        booked.Amount = Cut(Sale.Amount);
    }
    booked.PayAmount = booked.Amount;

    TPayTypes payable{TPayType::ptMachineCash};
    if (SessionPayTypes)
        payable = payable | (SessionPayTypes(booked.Amount) & SessionPayments);
    const std::optional<TPayType> payType = Sale.PayType.value();
    if (!payType || !payable.contains(*payType))
        return Refuse(what, QStringLiteral("it cannot be paid by %1 here").arg(PayName(Sale.PayType.raw())));
    return booked;
}

std::optional<TOrderList> StationInput::Order(const TOrderList &Lines) const
{
    TOrderList booked = Lines;
    for (qsizetype index = 0; index < booked.size(); ++index) {
        TOrderRec &line = booked[index];
        const QString what = OrderLineText(Lines[index], index, Lines.size());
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
