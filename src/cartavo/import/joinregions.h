// SPDX-License-Identifier: GPL-3.0-or-later
// Import by Name or Code: a table file of any number of rows joined onto the map's regions by
// a key column (region name, id or ISO code), with a report of what matched and the closest
// region names to pick for rows that did not. Apply stores the result as one undo step.
#pragma once

#include "import/regionjoin.h"
#include "import/tablefile.h"

#include <QDialog>

#include <memory>

class MapDocument;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QUndoCommand;

class JoinRegionsDialog : public QDialog
{
    Q_OBJECT

public:
    JoinRegionsDialog(MapDocument *document, QWidget *parent = nullptr);
    ~JoinRegionsDialog() override;

    // Reads the file and guesses the key and value columns; false (with the reason shown in
    // the window) when it is not a table.
    bool loadFile(const QString &path);
    // Joins with the current choices and shows the report.
    void match();
    // The step that Apply pushes: nothing when no row matched.
    std::unique_ptr<QUndoCommand> applyCommand() const;

    const JoinReport &report() const { return mReport; }

private:
    void browse();
    void fillColumnChoices();
    void guessKey();
    void showPreview();
    void showReport();
    void invalidateReport();
    // The counts, the regions without data and the rows named twice after a choice by hand.
    void refreshCounts(bool repeatedToo);
    void showRepeated();
    JoinRequest currentRequest() const;
    void apply();

    MapDocument *mDocument;
    RegionMatcher mMatcher;
    std::optional<TableRead> mTable;
    JoinReport mReport;    // with every choice made by hand
    JoinReport mKeyReport; // by the keys alone: the rows to pick a region for
    QList<JoinReport::Repeated> mRepeatedRegions; // after the picks, before choosing rows
    QHash<int, int> mChosen;   // row -> region picked by hand; kept when Match runs again
    QHash<int, int> mUseRow;   // region named twice -> the row that counts
    QStringList mFileWarnings; // what the table reader had to make of the file
    bool mReportCurrent = false;

    QLineEdit *mFile = nullptr;
    QLabel *mFileStatus = nullptr;
    QComboBox *mKeyColumn = nullptr;
    QComboBox *mKeyType = nullptr;
    QComboBox *mDecimal = nullptr;
    QList<std::pair<JoinField, QComboBox *>> mValueColumns;
    QTableWidget *mPreview = nullptr;
    QLabel *mSummary = nullptr;
    QTabWidget *mReportTabs = nullptr;
    QTableWidget *mUnmatched = nullptr;
    QListWidget *mNoData = nullptr;
    QListWidget *mInvalid = nullptr;
    QTableWidget *mRepeated = nullptr;
    QComboBox *mUnmatchedChoice = nullptr;
    QPushButton *mMatch = nullptr;
    QPushButton *mApply = nullptr;
};
