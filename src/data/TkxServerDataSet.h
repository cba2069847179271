#pragma once

#include "data/TkxDataSet.h"

// The data set of the running server: the configuration a station receives also carries the
// server's VAT and currency display from the Setting row.
class TkxServerDataSet final : public TkxDataSet
{
    Q_OBJECT

public:
    using TkxDataSet::TkxDataSet;

protected:
    void CompleteConfiguration(TKorvane &configuration) override;
};
