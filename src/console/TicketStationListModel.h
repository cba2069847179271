#pragma once

#include "console/StationRowsModel.h"

// The main window's ticket station list (tlTicketStation): every ticket station, with the last
// prepaid code it sold.
class TicketStationListModel final : public StationRowsModel
{
    Q_OBJECT

public:
    enum Column { colTicketStationName, colTicketStationLastAction, ColumnCount };

    // Sale times are written in the locale's short date and time format.
    TicketStationListModel(TServer &server, const Languages &languages, MessageMonitorList &notifications, const QLocale &locale,
                           QObject *parent = nullptr);

protected:
    bool takes(const TClient &client) const override;
    void readTexts() override;
    void makeTexts(TClient &client, const TBarData &bar, const StationRow *previous, QList<QString> &texts) const override;

private:
    QString m_codeLabel;
    QString m_valueLabel;
};
