#include "TkxDataSet.h"

#include "Database.h"
#include "TDBConnection.h"

#include <QtDebug>

#include <exception>

namespace {

// Stations keep the last list they received; a stale cache serves them better than an error.
void refillIgnoringErrors(const char *cache, const std::function<void()> &refill)
{
    try {
        refill();
    } catch (const std::exception &error) {
        qWarning() << "The" << cache << "could not be read:" << error.what();
    }
}

} // namespace

TkxDataSet::TkxDataSet(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

TkxDataSet::~TkxDataSet() = default;

void TkxDataSet::setDBConnection(TDBConnection *connection)
{
    if (connection == m_connection)
        return;
    disconnect(m_afterConnect);
    disconnect(m_afterDisconnect);
    m_connection = connection;
    if (!connection)
        return;
    m_afterConnect = connect(connection, &TDBConnection::afterConnect, this, &TkxDataSet::DoAfterDBConnect);
    // The file is gone: every operation is a no-op until the next activation.
    m_afterDisconnect = connect(connection, &TDBConnection::afterDisconnect, this, [this] { m_active = false; });
}

void TkxDataSet::setActive(bool value)
{
    if (m_connection)
        m_connection->setConnected(value);
    m_active = value;
}

bool TkxDataSet::IsConnected() const
{
    return m_connection && m_connection->Connected();
}

SQLite::Database &TkxDataSet::db() const
{
    return m_connection->database()->connection();
}

bool TkxDataSet::Write(const char *operation, const std::function<void(SQLite::Database &)> &body)
{
    if (!IsConnected())
        return false;
    try {
        body(db());
        return true;
    } catch (const std::exception &error) {
        qWarning() << "Database write" << operation << "failed:" << error.what();
    }
    return false;
}

void TkxDataSet::DoAfterDBConnect()
{
    emit afterDBConnect();
    RefreshCaches();
}

void TkxDataSet::RefreshCaches()
{
    if (!IsConnected())
        return;
    RefreshProductList();
    refillIgnoringErrors("flat-rate list", [this] { LoadFlatRateList(m_flatRates); });
}

void TkxDataSet::RefreshProductList()
{
    refillIgnoringErrors("product list", [this] { LoadProductList(m_products); });
}

void TkxDataSet::GetProductList(TProductList &List) const
{
    if (IsConnected())
        List = m_products;
}

void TkxDataSet::GetFlatRateList(TFlatPricingList &List) const
{
    if (IsConnected())
        List = m_flatRates;
}
