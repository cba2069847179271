#pragma once

#include <QString>

#include <utility>

// The search page of the station's browser.
class TSearchEngine final
{
public:
    // The start page of a public web search, used wherever no address is configured.
    static QString BuiltInUrl() { return QStringLiteral("https://duckduckgo.com/"); }

    // The stored address, or the built-in one when the stored text is blank: a station never gets
    // a search button that leads nowhere.
    QString Url() const { return m_Url.trimmed().isEmpty() ? BuiltInUrl() : m_Url; }
    void setUrl(QString value) { m_Url = std::move(value); }

    void Assign(const TSearchEngine &source) { *this = source; }

private:
    QString m_Url;
};
