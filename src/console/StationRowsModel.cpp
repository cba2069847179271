/*
 * Keeps the rows of a live station list in step with the server. The constructor ties the server's
 * station signals to add, remove and stationChanged, and a message monitor to changes of language
 * and display formats, which remake every row. m_rows holds the rows in order and m_rowOf maps
 * each client to its index; every insertion and removal updates both. stationChanged makes the new
 * row in m_scratch, compares it with the shown one, reports only the span of cells that differ and
 * swaps the two. populate calls the subclass's overrides, hence it runs at the end of the
 * subclass's constructor.
 */
#include "console/StationRowsModel.h"

#include "base/Notifications.h"
#include "server/TClient.h"
#include "server/TServer.h"
#include "texts/Languages.h"

StationRowsModel::StationRowsModel(TServer &server, const Languages &languages, MessageMonitorList &notifications, const QLocale &locale,
                                   QList<TextId> columnTitles, int strongColumn, QObject *parent)
    : QAbstractTableModel(parent)
    , m_server(server)
    , m_languages(languages)
    , m_locale(locale)
    , m_columnTitles(std::move(columnTitles))
    , m_strongColumn(strongColumn)
    , m_monitor(notifications)
{
    // makeTexts writes by column index, so the scratch texts are sized once; the swap in
    // stationChanged hands back a list of the same size.
    m_scratch.texts.resize(m_columnTitles.size());
    m_monitor.OnMessage = [this](TkxMessageMonitor &, TMessage &message) {
        if (message.Msg == Notifications::LanguageChanged) {
            // Titles and kind texts are read again before the rows are remade, since makeTexts
            // uses them.
            readTitles();
            readTexts();
            remakeAll();
        } else if (message.Msg == Notifications::DisplayFormatsChanged) {
            // A change of display formats needs only the money format read again.
            m_money = MoneyFormat::of(m_server);
            remakeAll();
        }
    };
    connect(&server, &TServer::newClient, this, &StationRowsModel::add);
    connect(&server, &TServer::clientRemove, this, &StationRowsModel::remove);
    connect(&server, &TServer::clientChange, this, &StationRowsModel::stationChanged);
    connect(&server, &TServer::clientConnect, this, &StationRowsModel::stationChanged);
    connect(&server, &TServer::clientDisconnect, this, &StationRowsModel::stationChanged);
    connect(&server, &TServer::newSession, this, &StationRowsModel::stationChanged);
    connect(&server, &TServer::sessionEnd, this, &StationRowsModel::stationChanged);
    connect(&server, &TServer::logOutBillableSession, this, &StationRowsModel::stationChanged);
    // A ticket station's sale is money booked; it changes nothing the server compares.
    connect(&server, &TServer::newBooking, this, &StationRowsModel::stationChanged);
    // Changed settings may change the money format, which every row's credit and total use.
    connect(&server, &TServer::settingsChanged, this, [this] {
        m_money = MoneyFormat::of(m_server);
        remakeAll();
    });
}

StationRowsModel::~StationRowsModel() = default;

void StationRowsModel::populate()
{
    readTitles();
    readTexts();
    m_money = MoneyFormat::of(m_server);
    // add skips stations the list does not take and those it already has.
    for (TClient *client : m_server.Clients())
        add(client);
}

TClient *StationRowsModel::clientAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].client : nullptr;
}

int StationRowsModel::rowOf(const TClient *client) const
{
    return m_rowOf.value(client, -1);
}

int StationRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StationRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columnTitles.size());
}

QVariant StationRowsModel::data(const QModelIndex &index, int role) const
{
    // Rejects an invalid or out-of-range index, or one with a parent, before m_rows is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StationRow &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.texts[index.column()];
    case ConnectedRole:
        return row.bar.Connected;
    case RowStateRole:
        return QVariant::fromValue(stateOf(row.bar));
    case StrongRole:
        // With a strong column of -1 no cell matches.
        return index.column() == m_strongColumn;
    default:
        return {};
    }
}

QVariant StationRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return {};
    if (role == StrongRole)
        return section == m_strongColumn;
    return role == Qt::DisplayRole ? QVariant(m_titles[section]) : QVariant();
}

void StationRowsModel::add(TClient *client)
{
    // A newClient for a station already listed, one added by populate for example, adds nothing.
    if (!takes(*client) || m_rowOf.contains(client))
        return;
    const int row = int(m_rows.size());
    StationRow made;
    made.client = client;
    // The row's texts are made before beginInsertRows, so the view never sees it half made.
    client->GetBarData(made.bar);
    made.texts.resize(m_columnTitles.size());
    makeTexts(*client, made.bar, nullptr, made.texts);
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(std::move(made));
    m_rowOf.insert(client, row);
    endInsertRows();
}

void StationRowsModel::remove(TClient *client)
{
    const int row = rowOf(client);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    m_rowOf.remove(client);
    // Later rows move up one: removing row 1 of 4 turns rows 2 and 3 into 1 and 2, and m_rowOf is
    // rewritten for them.
    for (int later = row; later < m_rows.size(); ++later)
        m_rowOf[m_rows[later].client] = later;
    endRemoveRows();
}

void StationRowsModel::stationChanged(TClient *client)
{
    const int row = rowOf(client);
    if (row < 0)
        return;
    StationRow &shown = m_rows[row];
    client->GetBarData(m_scratch.bar);
    makeTexts(*client, m_scratch.bar, &shown, m_scratch.texts);

    const int last = int(m_scratch.texts.size()) - 1;
    // A change of state reports the whole row; a change of connection alone reports from column 0,
    // where the icon is, to the last changed text. Connection changed and only column 2 differs:
    // columns 0 to 2. Nothing changed: firstChanged stays -1 and no signal goes out.
    int firstChanged = stateOf(m_scratch.bar) != stateOf(shown.bar) || m_scratch.bar.Connected != shown.bar.Connected ? 0 : -1;
    // Without a change of state, lastChanged starts where firstChanged does (0 or -1) and the loop
    // widens it.
    int lastChanged = stateOf(m_scratch.bar) != stateOf(shown.bar) ? last : firstChanged;
    for (int column = 0; column <= last; ++column) {
        if (m_scratch.texts[column] != shown.texts[column]) {
            if (firstChanged < 0)
                firstChanged = column;
            lastChanged = std::max(lastChanged, column);
        }
    }
    // The scratch row becomes the shown one; its strings are taken over, not copied.
    std::swap(shown.bar, m_scratch.bar);
    // m_scratch now holds the old row, which the next change overwrites.
    std::swap(shown.texts, m_scratch.texts);
    if (firstChanged >= 0)
        emit dataChanged(index(row, firstChanged), index(row, lastChanged));
}

void StationRowsModel::remakeAll()
{
    // With no rows, index(-1, ...) would be invalid and the range reported meaningless.
    if (m_rows.isEmpty())
        return;
    for (StationRow &row : m_rows) {
        row.client->GetBarData(row.bar);
        // No previous row is passed: the texts or formats changed, so the old strings cannot be
        // reused.
        makeTexts(*row.client, row.bar, nullptr, row.texts);
    }
    emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(m_columnTitles.size()) - 1));
}

void StationRowsModel::readTitles()
{
    m_titles.clear();
    for (const TextId title : m_columnTitles)
        m_titles.append(m_languages.languageText(title));
    emit headerDataChanged(Qt::Horizontal, 0, int(m_columnTitles.size()) - 1);
}

// An inactive station is coloured as such even when it is logged out too.
StationRowsModel::RowState StationRowsModel::stateOf(const TBarData &bar)
{
    if (!bar.Active)
        return RowState::Inactive;
    if (bar.LogedOut)
        return RowState::LoggedOut;
    return RowState::Normal;
}
