#pragma once

#include "base/TkxMessageMonitor.h"
#include "billing/sessions/TBarData.h"
#include "console/MoneyFormat.h"
#include "texts/TextId.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

class Languages;
class MessageMonitorList;
class TClient;
class TServer;

// The rows of one of the main window's live station lists: one row per station of the server
// that the list takes, in the order the server told of them, each row's texts made when the
// station's row changes and kept, so that drawing only looks them up.
//
// Every change the server tells of a station remakes that station's texts and reports the cells
// that differ, nothing else: a tick with a thousand running sessions changes the duration of a
// thousand rows and leaves the rest of each row alone.
class StationRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The data of a cell beyond its text (Qt::DisplayRole), for the view to draw.
    enum Role {
        // bool: the station is connected (the icon of the first column).
        ConnectedRole = Qt::UserRole + 1,
        // RowState: the colour of the row.
        RowStateRole,
        // bool: the cell's text is drawn in bold; of a column's header: its cells are.
        StrongRole,
    };
    // What colours a row, the first that applies.
    enum class RowState { Normal, Inactive, LoggedOut };
    Q_ENUM(RowState)

    ~StationRowsModel() override;

    // nullptr for a row that is not there.
    TClient *clientAt(int row) const;
    // -1 for a station that has no row here.
    int rowOf(const TClient *client) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    // One row as last made.
    struct StationRow
    {
        TClient *client = nullptr;
        TBarData bar;
        QList<QString> texts;
    };

    // The titles of the columns, in order, and the column drawn in bold (-1 for none). The
    // subclass fills the rows by calling populate() at the end of its constructor.
    StationRowsModel(TServer &server, const Languages &languages, MessageMonitorList &notifications, const QLocale &locale,
                     QList<TextId> columnTitles, int strongColumn, QObject *parent);

    // Reads the texts, the formats and the stations the list takes now.
    void populate();

    // Whether the list takes the station (it stays in the list it went to).
    virtual bool takes(const TClient &client) const = 0;
    // Reads the language texts the rows are made of.
    virtual void readTexts() = 0;
    // The texts of a row, one per column, from the station's row of the main window. previous is
    // the row as last made with the same texts and formats, whose texts may be taken over where
    // what they show is unchanged; nullptr when there is none.
    virtual void makeTexts(TClient &client, const TBarData &bar, const StationRow *previous, QList<QString> &texts) const = 0;

    const Languages &languages() const { return m_languages; }
    const QLocale &locale() const { return m_locale; }
    const MoneyFormat &money() const { return m_money; }

private:
    void add(TClient *client);
    void remove(TClient *client);
    // The station's row is made again and its changed cells reported.
    void stationChanged(TClient *client);
    // Every row made again: after the texts or the formats changed.
    void remakeAll();
    void readTitles();
    static RowState stateOf(const TBarData &bar);

    TServer &m_server;
    const Languages &m_languages;
    const QLocale m_locale;
    const QList<TextId> m_columnTitles;
    const int m_strongColumn;
    QList<QString> m_titles;
    MoneyFormat m_money;
    QList<StationRow> m_rows;
    QHash<const TClient *, int> m_rowOf;
    // Made anew for every change, kept to spare the allocations.
    StationRow m_scratch;
    TkxMessageMonitor m_monitor;
};
