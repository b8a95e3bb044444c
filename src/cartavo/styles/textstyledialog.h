// SPDX-License-Identifier: GPL-3.0-or-later
// The text style family: marker labels, map labels, the map title and the region
// abbreviations share the Font and Shadow pages; marker labels add their offsets, the title
// its anchor.
#pragma once

#include "styledialog.h"

class ColorButton;
class QComboBox;
class TextStyle;

class TextStyleDialog : public StyleDialog
{
    Q_OBJECT

public:
    enum class Member { MarkerLabel, MapLabel, MapTitle, Abbreviation };

    TextStyleDialog(Member member, const TextStyle &style, QWidget *parent = nullptr);

    // The marker label's offsets (pixels) and the title's anchor (1..9).
    void setOffsets(double x, double y);
    void setAnchor(int anchor);

    // After OK: the controls' values by the reading rules.
    void store(TextStyle &style) const;
    double offsetX() const;
    double offsetY() const;
    int anchor() const;

private:
    bool readControls() override;

    Member mMember;
    QComboBox *mFont;
    QComboBox *mFontSize;
    ColorButton *mFontColor;
    QComboBox *mFontStyle;
    QComboBox *mFontWeight;
    QComboBox *mAnchor = nullptr;
    UpDownEdit *mOffsetX = nullptr;
    UpDownEdit *mOffsetY = nullptr;
    ColorButton *mShadowColor;
    UpDownEdit *mShadowOpacity;
};
