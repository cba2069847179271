#pragma once

#include "base/Currency.h"
#include "base/Enums.h"
#include "link/MessageRecords.h"

#include <QString>

// The kinds of money a station books.
enum class BookingKind {
    // Cash put into the station, for a user account or into the running session.
    CashTopUp,
    // A prepaid session bought with cash put into the station.
    PrepaidStart,
    // A user account created at the station; it starts with the amount as its credit.
    AccountCreation,
    // A sale record the station sent, or a flat rate booked at its login.
    Sale,
    // The credit of a prepaid code moved to a user account or into the running session.
    CreditTransfer,
    // A prepaid code sold by a ticket station.
    TicketSale,
};

// One booking of money made at a station, told to the console and the operator's log once the
// step that made it is stored. Every field has an initializer, so that a booking is written with
// the fields it has and no others.
struct Booking
{
    BookingKind Kind = BookingKind::Sale;
    // The account the money went to or was taken from: a user name, a prepaid code (a ticket's new
    // code), an employee; empty for money booked into a session without an account.
    QString AccountName{};
    // What a sale sold.
    QString WareName{};
    // The prepaid code whose credit a transfer moved.
    QString SourceCode{};
    Currency Amount{};
    TPayType PayType = TPayType::ptCash;

    bool operator==(const Booking &) const = default;

    // The booking of a sale record that was sold, and so names a known pay type (TSales::SellOne).
    static Booking ofSale(const TSaleRec &sale, const QString &accountName = QString())
    {
        return {.Kind = BookingKind::Sale,
                .AccountName = accountName,
                .WareName = sale.WareName.text(),
                .Amount = sale.Amount.get(),
                .PayType = sale.PayType.value().value_or(TPayType::ptCash)};
    }
};
