/*
 * Keeps the list of products that sales took down to their warning stock, in the order they came.
 * The server's low-inventory signal adds a product or refreshes one already listed. Each data-set
 * commit that touches the Products table rereads the affected listed products and drops those that
 * are gone or no longer low. Any change to the list, or to a listed product's quantity or name,
 * emits changed(); text() then builds the notice in the current language.
 */
#include "console/LowStockNotice.h"

#include "cashdesk/ProductRules.h"
#include "data/DataChanges.h"
#include "data/TkxDataSet.h"
#include "server/TServer.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

#include <QtDebug>

#include <exception>
#include <optional>

namespace {

const QString ProductTable = QStringLiteral("Products");

} // namespace

LowStockNotice::LowStockNotice(TServer &server, TkxDataSet &dataSet, const Languages &languages, QObject *parent)
    : QObject(parent)
    , m_dataSet(dataSet)
    , m_languages(languages)
{
    connect(&server, &TServer::lowProductInventory, this, &LowStockNotice::ProductLow);
    connect(&dataSet, &TkxDataSet::dataChanged, this, &LowStockNotice::DataChanged);
}

QString LowStockNotice::text() const
{
    if (m_products.isEmpty())
        return {};
    QStringList named;
    for (const TProductRec &product : m_products)
        named.append(m_languages.languageText(Texts::Products::LowStockProduct).arg(product.ProdName.text()).arg(int(product.Quantity)));
    return m_languages.languageText(Texts::Products::LowStockNotice).arg(named.join(QStringLiteral(", ")));
}

void LowStockNotice::ProductLow(const TProductRec &product)
{
    for (TProductRec &named : m_products) {
        // A product already listed is replaced in place, so it keeps its position.
        if (int(named.ProdID) == int(product.ProdID)) {
            named = product;
            emit changed();
            return;
        }
    }
    m_products.append(product);
    emit changed();
}

void LowStockNotice::DataChanged(const DataChanges &changes)
{
    // Asked once per commit: a tick of thousands of stations changes thousands of other rows.
    if (m_products.isEmpty() || !changes.contains(ProductTable))
        return;
    const bool wholeTable = changes.isWholeTable(ProductTable);
    const QList<qint64> rows = changes.rows(ProductTable);
    bool noticeChanged = false;
    // Walks backwards so that removeAt does not shift the indexes still to be visited.
    for (qsizetype index = m_products.size() - 1; index >= 0; --index) {
        TProductRec &product = m_products[index];
        // Unless the whole table changed, only products whose rows the commit lists are read
        // again.
        if (!wholeTable && !rows.contains(int(product.ProdID)))
            continue;
        const TProductRec before = product;
        if (!StillLow(product))
            m_products.removeAt(index);
        else if (int(product.Quantity) == int(before.Quantity) && product.ProdName.text() == before.ProdName.text())
            continue;
        noticeChanged = true;
    }
    if (noticeChanged)
        emit changed();
}

bool LowStockNotice::StillLow(TProductRec &product)
{
    std::optional<TProductRec> stored;
    try {
        stored = m_dataSet.FindProduct(product.ProdID);
    } catch (const std::exception &error) {
        // Named as it was until the next change of it can be read.
        qWarning() << "A product low on stock could not be read:" << error.what();
        return true;
    }
    if (!stored || !ProductRules::lowOnStock(stored->Quantity, stored->WarningQuantity))
        return false;
    // The stored record replaces the listed one, so the notice shows the current quantity and
    // name.
    product = *stored;
    return true;
}
