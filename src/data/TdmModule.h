#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class TDBConnection;

// The data module: owns the connection to the database file (closed until the data set activates
// it) and the small lookups and formats that several windows share.
class TdmModule final : public QObject
{
    Q_OBJECT

public:
    explicit TdmModule(const QString &databaseFilePath, QObject *parent = nullptr);
    // Over a connection of the caller's, which outlives the module.
    explicit TdmModule(TDBConnection &connection, QObject *parent = nullptr);

    TDBConnection &DBConnection() const { return *m_connection; }

    // Pick lists: Names and Ids are cleared and get one entry per row, the id as decimal text. The
    // Fill...List forms start with allText and an empty id, the entry that stands for all rows.
    void FillEmployeeList(QStringList &names, QStringList &ids, const QString &allText);
    // Ticket stations are not stations an operator picks.
    void FillStationList(QStringList &names, QStringList &ids, const QString &allText);
    void FillCodeGroupList(QStringList &names, QStringList &ids, const QString &allText);
    void FillCodeGroupNames(QStringList &names, QStringList &ids);

    // The money pattern of Currency::format: the active server's, else "0.00".
    QString CurrencyFormat() const;
    // CurrencyFormat with thousands separators, for money columns and edits: ",0.00;-,0.00".
    QString CurrencyDisplayFormat() const;
    // A money pattern with thousands separators and a minus sign before negative amounts.
    static QString GroupedFormat(const QString &currencyFormat);
    // Set by the server while it is active (its TServerSettingRec::CurrencyFormat); cleared with
    // std::nullopt when it stops.
    void setServerCurrencyFormat(std::optional<QString> format) { m_serverCurrencyFormat = std::move(format); }

    // Points the order, message and session-end sounds of the Setting row at the shipped files of
    // audioFolder where the stored path names no existing file. Errors end it silently: sounds
    // are a convenience and must not stop a connect.
    void EnsureWarningSounds(const QString &audioFolder);

private:
    void FillList(const char *sql, QStringList &names, QStringList &ids, const QString *allText);

    TDBConnection *m_connection;
    std::optional<QString> m_serverCurrencyFormat;
};
