#pragma once

#include "base/Currency.h"
#include "base/Enums.h"
#include "data/DataRecords.h"
#include "link/MessageRecords.h"

#include <QString>

#include <functional>
#include <optional>

class TkxDataSet;

// What a station may have booked. A station is a program on the customer's computer, so anything it
// sends may be forged: every amount, sale and order line it sends passes these rules before
// anything is booked, and is either accepted as the server books it or refused whole.
//
// - Money taken in at the station (a prepaid start, a top-up of a session or an account, a ticket)
//   is never negative; a top-up or ticket is more than nothing.
// - A sale is a ware the station itself can sell: a print job, a product, an application, a web
//   address or another item. Credit, time, codes and transfers are booked by the server alone.
// - A sale is paid from what the station can pay with: its own cash slot, or, in a session, the
//   bill left open for the cash desk or the session's credit, each only as the session offers it
//   for the amount. Never the operator's till, a code or another way of paying.
// - A sale counts at least one piece, at an amount of zero or more with a VAT of 0 to 100 %; its
//   paid amount is its amount.
// - A product sale names a stored product at its stored price times the quantity, and is booked
//   with the product's name and VAT.
// - An order line orders at least one piece at a price of zero or more. A line of a stored product
//   is booked at the product's name, price and VAT, whatever the station sent; a line of an
//   unknown product keeps the station's name, price and VAT for the operator to judge. One refused
//   line refuses the order.
// - No amount or line total goes beyond one transaction's range, and every amount a station names
//   is cut to the currency's decimals towards zero: what is booked is what the receipt shows, and
//   never more than the station named. A stored product's price is the operator's and is booked
//   as stored, as the cash desk books it, so that an order never costs less than the same sale.
class StationInput final
{
public:
    // The stored product of an id; nothing when there is none.
    using ProductLookup = std::function<std::optional<TProductRec>(int prodId)>;
    // The pay types a session offers for an amount.
    using OfferedPayTypes = std::function<TPayTypes(Currency amount)>;
    // Told what was refused and why, for the operator.
    using Refusals = std::function<void(const QString &what)>;

    // The answer to a request refused for its amount, of the requests the protocol answers with a
    // result: the amount does not buy anything.
    static constexpr TLoginResult RefusedAmountResult = TLoginResult::lrCreditBelowMinPrice;

    // CurrencyDigits: the decimals of the settings' currency format (0 to 4).
    StationInput(int currencyDigits, ProductLookup product, Refusals refused);
    // The rules with the server's settings and the data set's products (none without a data set).
    static StationInput Of(const TServerSettingRec &settings, TkxDataSet *dataSet, Refusals refused);

    // An amount cut to the currency's decimals, towards zero.
    Currency Cut(Currency amount) const;

    // Each check gives the input as it is booked, or nothing once the refusal has been told.

    // Money a station took in for a prepaid session, named Request in the refusal.
    std::optional<Currency> PrepaidStart(const QString &request, Currency amount) const;
    // Money a station took in for credit or a ticket, named Request in the refusal.
    std::optional<Currency> TopUp(const QString &request, Currency amount) const;
    // A sale into the station's session, whose pay types SessionPayTypes gives, or, without one
    // (an empty function), into the station's own sales.
    std::optional<TSaleRec> Sale(const TSaleRec &sale, const OfferedPayTypes &sessionPayTypes) const;
    std::optional<TOrderList> Order(const TOrderList &lines) const;

private:
    std::optional<Currency> TakenIn(const QString &request, Currency amount, bool moreThanNothing) const;
    // Tells the refusal; nothing is booked.
    std::nullopt_t Refuse(const QString &what, const QString &why) const;

    int m_digits;
    ProductLookup m_product;
    Refusals m_refused;
};
