// SPDX-License-Identifier: GPL-3.0-or-later
// "Map Legend Properties": name and category of the selected legend, and its entries, each a
// description with a symbol (none, an icon, a rectangle or a line).
#pragma once

#include "elementpage.h"

class ColorButton;
class IconPreview;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QToolButton;

class MapLegendPage : public TypedElementPage<TcvMapLegendItem>
{
    Q_OBJECT

public:
    explicit MapLegendPage(EditorContext &context, QWidget *parent = nullptr);

    // The entry shown below the list (-1: none).
    int entryRow() const { return mEntryRow; }
    void selectEntry(int row);

    void addEntry();
    void deleteEntry();
    void moveEntry(int step);
    // Opens the icon chooser for the shown icon entry.
    void chooseIcon();

signals:
    // "Layout Settings": the map legend style dialog for the shown legend.
    void legendStyleRequested();
    // "Wizard": the legend import wizard for the shown legend.
    void legendImportRequested();

protected:
    void fillElement(const TcvMapLegendItem &legend) override;

private:
    void showEntry(const TcvMapLegendItem &legend);
    void showSymbolControls(int type);
    int checkedType() const;
    // Writes the shown entry from the controls (one step, or a typing run under key).
    void storeEntry(const QString &key);
    void updateButtons(int count);

    int mShownLegend = -1;
    int mEntryRow = -1;
    QListWidget *mEntries;
    QToolButton *mAdd;
    QToolButton *mDelete;
    QToolButton *mUp;
    QToolButton *mDown;
    QWidget *mEntryPanel;
    QLineEdit *mText;
    QRadioButton *mTypes[4];
    QLabel *mIconLabel;
    IconPreview *mIcon;
    QLabel *mColorLabel;
    ColorButton *mBoxColor;
    ColorButton *mLineColor;
    QLabel *mOpacityLabel;
    QSpinBox *mOpacity;
};
