/*
 * Turns an amount into console text by one pattern and one locale, taken from the server's active
 * state and settings, or given directly.
 */
#include "console/MoneyFormat.h"

#include "data/TdmModule.h"
#include "server/TServer.h"

MoneyFormat::MoneyFormat(QString pattern, QLocale locale)
    : m_pattern(std::move(pattern))
    , m_grouped(TdmModule::GroupedFormat(m_pattern))
    , m_locale(std::move(locale))
{
}

MoneyFormat MoneyFormat::of(const TServer &server)
{
    const QString &settings = server.Settings().CurrencyFormat;
    if (!server.Active() || settings.isEmpty())
        return MoneyFormat(QStringLiteral("0.00"), server.Locale());
    return MoneyFormat(settings, server.Locale());
}
