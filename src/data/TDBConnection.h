#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Database;

// The connection to the database file, closed until someone connects it: the data set opens it
// when it becomes active, restore and compaction close and reopen it. Reports every connect and
// disconnect, so that the data set can fill its caches and go quiet when the file is gone.
class TDBConnection final : public QObject
{
    Q_OBJECT

public:
    // The path that stands for a private database in memory, for tests; closing it loses its rows.
    static QString MemoryPath() { return QStringLiteral(":memory:"); }

    explicit TDBConnection(const QString &filePath, QObject *parent = nullptr);
    ~TDBConnection() override;

    QString FilePath() const { return m_filePath; }
    bool Connected() const { return m_database != nullptr; }
    // Opens or closes the file. Opening throws std::exception with a readable message when the file
    // cannot be opened or upgraded; the connection then stays closed.
    void setConnected(bool value);

    // The open database, or nullptr while closed.
    Database *database() const { return m_database.get(); }

signals:
    void afterConnect();
    void afterDisconnect();

private:
    QString m_filePath;
    std::unique_ptr<Database> m_database;
};
