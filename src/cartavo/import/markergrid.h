// SPDX-License-Identifier: GPL-3.0-or-later
// "Import Markers": a table in which every row becomes a new marker; rows are typed in, read
// from a data file or pasted. Existing markers stay as they are.
#pragma once

#include "gridwindow.h"

#include "model/legend.h"
#include "model/marker.h"

class EditorContext;

class TfrmImportMarker : public DataGridWindow
{
    Q_OBJECT

public:
    enum Column {
        colName,
        colLat,
        colLng,
        colLabel,
        colPosition,
        colIcon,
        colSize,
        colInfobox,
        colUrl,
        colTarget,
        colCategory,
    };

    // Works on a copy of the markers; the categories are those of the category legend.
    TfrmImportMarker(EditorContext &context, const TcvMarkerList &markers,
                     const TcvCategoryItemList &categories, QWidget *parent = nullptr);

    // After OK: the markers with the new ones appended.
    const TcvMarkerList &markers() const { return mMarkers; }
    // The icon path chosen last in the grid ("mapicons/..."), empty when none was.
    QString lastIconPath() const { return mLastIconPath; }
    TcvMarkerLabel &labelStyle() { return mLabelStyle; }

    void newRow();
    void deleteRow();
    void deleteAll();

protected:
    bool lineCountOk(int lineCount) const override { return lineCount >= 2; }
    qint64 fileSizeLimit() const override;
    void applyLines(const Grid &rawLines,
                    const std::function<QString(const QString &)> &clean) override;
    void addMenuEntries(QMenu *menu, int row, int column) override;
    bool validate() override;
    void store() override;
    QString text(Text which) const override;
    void tidy() override;

private:
    bool isBlankRow(int row) const;
    void clearRows(); // one empty row

    EditorContext &mContext;
    TcvMarkerList mMarkers;
    TcvCategoryItemList mCategories;
    TcvMarkerLabel mLabelStyle;
    QString mLastIconPath;
    bool mFromFile = false;
};

// The label position of a text, matched ignoring case (right when none matches).
int labelPositionOf(const QString &text);
