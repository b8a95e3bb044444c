// SPDX-License-Identifier: GPL-3.0-or-later
// "Edit the Region Settings": every region of the map in one table, edited in place, filled
// from a data file or the clipboard (lines matched to regions by their id), and applied to
// the map at once.
#pragma once

#include "gridwindow.h"

#include "model/geometry.h"

class TfrmImportRegion : public DataGridWindow
{
    Q_OBJECT

public:
    enum Column {
        colId,
        colName,
        colTitle,
        colFill,
        colHighlight,
        colInfobox,
        colLink,
        colTarget,
        colGroup,
        colHeat,
        colBubble,
        colDisableHeatMap,
        colHidden,
    };

    // Works on a copy of the settings; names are looked up in the template's region list.
    TfrmImportRegion(const TcvGeometryList &regions, const TcvRegionList &names,
                     QWidget *parent = nullptr);

    // After OK: the settings with every row written back.
    const TcvGeometryList &regions() const { return mRegions; }
    // The user left the grid for Import by Name or Code (the grid closed without applying).
    bool joinChosen() const { return mJoinChosen; }

protected:
    bool lineCountOk(int lineCount) const override;
    void applyLines(const Grid &rawLines,
                    const std::function<QString(const QString &)> &clean) override;
    void addMenuEntries(QMenu *menu, int row, int column) override;
    bool validate() override;
    void store() override;

private:
    void chooseJoin();
    void clearSampleValues();

    TcvGeometryList mRegions;
    Grid mShownRows; // as the grid opened
    bool mJoinChosen = false;
    bool mClearPies = false; // Clear Sample Values was pressed
};
