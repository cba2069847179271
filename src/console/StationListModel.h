#pragma once

#include "console/StationRowsModel.h"

// The main window's station list (tlClients): every station but the ticket stations, with the
// session each runs: its start, its duration, its kind, its credit and what it has to pay.
class StationListModel final : public StationRowsModel
{
    Q_OBJECT

public:
    enum Column { colClientName, colStartTime, colDuration, colSessionType, colCredit, colTotal, ColumnCount };

    // Times are written in the locale's short format; the texts follow the current language.
    StationListModel(TServer &server, const Languages &languages, MessageMonitorList &notifications, const QLocale &locale,
                     QObject *parent = nullptr);

    // "hh:mm:ss"; a day or more shows as "23:59:59".
    static QString durationText(TDateTime duration);

protected:
    bool takes(const TClient &client) const override;
    void readTexts() override;
    void makeTexts(TClient &client, const TBarData &bar, const StationRow *previous, QList<QString> &texts) const override;

private:
    QString statusText(const TBarData &bar) const;

    // The kinds of session as the status column names them, by TSessionType.
    QList<QString> m_kindTexts;
};
