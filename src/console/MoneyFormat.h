#pragma once

#include "base/Currency.h"

#include <QLocale>
#include <QString>

class TServer;

// How the console writes money: "0.00" while the server is inactive, otherwise in the currency
// format of the server's settings, with the separators of the server's locale. Windows take a new
// one when the display formats change (Notifications::DisplayFormatsChanged).
class MoneyFormat final
{
public:
    MoneyFormat() = default;
    MoneyFormat(QString pattern, QLocale locale);
    static MoneyFormat of(const TServer &server);

    const QString &pattern() const { return m_pattern; }
    QString text(Currency amount) const { return amount.format(m_pattern, m_locale); }
    // With thousands separators and a minus sign before negative amounts: order totals and the
    // values of tickets.
    QString grouped(Currency amount) const { return amount.format(m_grouped, m_locale); }

    bool operator==(const MoneyFormat &) const = default;

private:
    QString m_pattern = QStringLiteral("0.00");
    QString m_grouped = QStringLiteral(",0.00;-,0.00");
    QLocale m_locale = QLocale::c();
};
