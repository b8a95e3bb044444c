// SPDX-License-Identifier: GPL-3.0-or-later
// "Import Wizard": which data to bring in (region settings, markers or pie chart data); the
// main window then opens the matching grid.
#pragma once

#include <QDialog>

class TfrmImportWizard : public QDialog
{
    Q_OBJECT

public:
    enum Choice { None, Regions, Markers, PieCharts };

    explicit TfrmImportWizard(QWidget *parent = nullptr);

    Choice choice() const { return mChoice; }
    void choose(Choice choice);

private:
    Choice mChoice = None;
};
