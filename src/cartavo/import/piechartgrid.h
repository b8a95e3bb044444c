// SPDX-License-Identifier: GPL-3.0-or-later
// "Edit the Pie Chart Data": the eight pie chart values of every region, edited in place,
// filled from a data file or the clipboard (lines matched by region id), applied at once.
#pragma once

#include "gridwindow.h"

#include "model/geometry.h"

class TfrmImportPieChart : public DataGridWindow
{
    Q_OBJECT

public:
    enum Column { colId, colName, colTitle, colFirstItem, colLastItem = colFirstItem + 7 };

    TfrmImportPieChart(const TcvGeometryList &regions, const TcvRegionList &names,
                       QWidget *parent = nullptr);

    const TcvGeometryList &regions() const { return mRegions; }

protected:
    bool lineCountOk(int lineCount) const override;
    void applyLines(const Grid &rawLines,
                    const std::function<QString(const QString &)> &clean) override;
    void addMenuEntries(QMenu *menu, int row, int column) override;
    bool validate() override;
    void store() override;
    void tidy() override;

private:
    TcvGeometryList mRegions;
};
