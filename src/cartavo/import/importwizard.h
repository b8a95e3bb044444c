// SPDX-License-Identifier: GPL-3.0-or-later
// "Import Wizard": which data to bring in (region settings, a table joined onto the regions by
// name or code, markers or pie chart data); the main window then opens the matching window.
#pragma once

#include <QDialog>

class TfrmImportWizard : public QDialog
{
    Q_OBJECT

public:
    enum Choice { None, Regions, RegionsByKey, Markers, PieCharts };

    explicit TfrmImportWizard(QWidget *parent = nullptr);

    Choice choice() const { return mChoice; }
    void choose(Choice choice);

private:
    Choice mChoice = None;
};
