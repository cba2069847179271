// TkxDataSet: the configuration documents of stations and tariffs (tables ProfileGrps,
// SessionPricing and Clients, files in the profile folder).

#include "data/TkxDataSet.h"

#include "data/Sql.h"
#include "profiles/TKorvaneDocument.h"

#include <QDir>

TKorvaneDocument TkxDataSet::NewConfigurationDocument() const
{
    TKorvaneDocument document;
    // An empty default XML is not passed on, so the document keeps its own default.
    if (!m_defaultXML.isEmpty())
        document.setDefaultXML(m_defaultXML);
    return document;
}

// True when a row matched; the file named in column 0 is read from the profile folder into
// document, and with no row document stays as the caller made it.
bool TkxDataSet::LoadDocumentOf(const char *sql, int key, TKorvaneDocument &document)
{
    return Sql::firstRow(db(), sql, {key}, [&](const SQLite::Statement &row) {
        m_documents.load(QDir(m_profileFolder).filePath(Sql::text(row.getColumn(0))), document);
    });
}

void TkxDataSet::LoadSessionPricing(int pricingId, TSessionPricing &target)
{
    if (!IsConnected())
        return;
    TKorvaneDocument document = NewConfigurationDocument();
    // An unknown pricing leaves target unchanged.
    if (!LoadDocumentOf("SELECT XML FROM SessionPricing WHERE PricingID = ?", pricingId, document))
        return;
    const TTallyra &tallyra = document.Korvane().Tallyra();
    target.Assign(tallyra.SessionPricing());
    // A pricing bills only when its own flag is set and the tariff as a whole is enabled.
    target.setBillable(target.Billable() && tallyra.Enabled());
}

void TkxDataSet::LoadTallyra(int pricingId, TTallyra &target)
{
    if (!IsConnected())
        return;
    TKorvaneDocument document = NewConfigurationDocument();
    // The result is ignored: an unknown pricing gives target the default document's tariff, with
    // billing then settled by the same both-flags rule.
    LoadDocumentOf("SELECT XML FROM SessionPricing WHERE PricingID = ?", pricingId, document);
    target.Assign(document.Korvane().Tallyra());
    TSessionPricing &pricing = target.SessionPricing();
    pricing.setBillable(pricing.Billable() && target.Enabled());
}

TkxDataSet::ConfigurationReuse::ConfigurationReuse(TkxDataSet &dataSet)
    : m_dataSet(dataSet)
{
    // The cache of configuration texts is used only while at least one ConfigurationReuse is
    // alive; nested ones share the same cache.
    ++m_dataSet.m_configurationReuses;
}

TkxDataSet::ConfigurationReuse::~ConfigurationReuse()
{
    // The last one to go clears the cache, so texts reused in one pass do not outlive it.
    if (--m_dataSet.m_configurationReuses == 0)
        m_dataSet.m_reusedConfigurations.clear();
}

void TkxDataSet::CompleteConfiguration(TKorvane &)
{
}

TKorvaneDocument::TextForAnyClient TkxDataSet::ConfigurationText(int profileId, int pricingId, bool active)
{
    // One cached text per profile, pricing and active flag; outside any reuse the cache is neither
    // read nor filled.
    const auto key = std::make_tuple(profileId, pricingId, active);
    if (m_configurationReuses > 0) {
        if (const auto reused = m_reusedConfigurations.find(key); reused != m_reusedConfigurations.end())
            return reused->second;
    }
    TKorvaneDocument document = NewConfigurationDocument();
    LoadDocumentOf("SELECT XML FROM ProfileGrps WHERE ProfileID = ?", profileId, document);
    TKorvane &configuration = document.Korvane();
    configuration.setActive(active);
    LoadTallyra(pricingId, configuration.Tallyra());
    CompleteConfiguration(configuration);
    // The text holds no client name; withClientName adds it later, so one cached text serves every
    // client with the same key.
    TKorvaneDocument::TextForAnyClient text = document.XMLTextForAnyClient();
    if (m_configurationReuses > 0)
        m_reusedConfigurations.emplace(key, text);
    return text;
}

void TkxDataSet::BuildConfiguration(int profileId, int pricingId, QString &xmlText, bool active, const QString &clientName)
{
    if (IsConnected())
        xmlText = ConfigurationText(profileId, pricingId, active).withClientName(clientName);
}

void TkxDataSet::GetClientConfiguration(int clientId, QString &xmlText)
{
    if (!IsConnected())
        return;
    // An unknown client leaves xmlText unchanged.
    Sql::firstRow(db(), "SELECT ProfileID, PreSessionPricingID, Active, ClientName FROM Clients WHERE ClientID = ?", {clientId},
                  [&](const SQLite::Statement &row) {
                      BuildConfiguration(Sql::integer(row.getColumn(0)), Sql::integer(row.getColumn(1)), xmlText,
                                         Sql::flag(row.getColumn(2)), Sql::text(row.getColumn(3)));
                  });
}
