// SPDX-License-Identifier: GPL-3.0-or-later
// The box style family: map legends, the category legend, the infobox and the map's own box
// share the Font, Color and Opacity, Border and Shadow pages; each member adds its own (legend
// sizes and position, infobox size and sensitivity, the background image).
#pragma once

#include "styledialog.h"

class ColorButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSlider;
class TcvCategoryLegend;
class TcvDiv;
class TcvInfoBox;
class TcvMapLegendItem;

class BoxStyleDialog : public StyleDialog
{
    Q_OBJECT

public:
    enum class Member { MapLegend, CategoryLegend, Infobox, Background };

    explicit BoxStyleDialog(Member member, QWidget *parent = nullptr);

    // Fill the controls (the member's own kind only).
    void load(const TcvMapLegendItem &legend);
    void load(const TcvCategoryLegend &legend);
    void load(const TcvInfoBox &infobox);
    void load(const TcvDiv &box);

    // After OK: the controls' values by the reading rules. The background image is written as
    // the chosen file's name; the caller copies the file (see chosenImage()).
    void store(TcvMapLegendItem &legend) const;
    void store(TcvCategoryLegend &legend) const;
    void store(TcvInfoBox &infobox) const;
    void store(TcvDiv &box) const;

    // The background picture the user loaded (full path), or empty when none was loaded or it
    // was deleted again.
    QString chosenImage() const { return mChosenImage; }
    bool imageChanged() const { return mImageChanged; }
    // Load an image / Delete, as the two buttons do.
    void chooseImage(const QString &path);
    void deleteImage();

private:
    bool readControls() override { return true; }

    void addSizePage();
    void addInfoboxSizePage();
    void addFontPage();
    void addColorPage();
    void addBorderPage();
    void addShadowPage();
    void addPositionPage();
    void addSensitivityPage();
    void addImagePage();
    void updateSizeControls();

    template<class Style>
    void loadBox(const Style &style);
    template<class Style>
    void storeBox(Style &style) const;
    template<class Legend>
    void loadLegend(const Legend &legend);
    template<class Legend>
    void storeLegend(Legend &legend) const;

    Member mMember;
    // Size
    QComboBox *mPadding = nullptr;
    QComboBox *mColumnsPerRow = nullptr;
    QLineEdit *mItemWidth = nullptr;
    QComboBox *mIconWidth = nullptr;
    QComboBox *mIconHeight = nullptr;
    QButtonGroup *mBoxSize = nullptr;
    QRadioButton *mCustomSize = nullptr;
    QLineEdit *mBoxWidth = nullptr;
    QLineEdit *mBoxHeight = nullptr;
    QCheckBox *mBoxWidthAuto = nullptr;
    QCheckBox *mBoxHeightAuto = nullptr;
    // Font
    QComboBox *mFont = nullptr;
    QComboBox *mFontSize = nullptr;
    ColorButton *mFontColor = nullptr;
    // Color and Opacity
    ColorButton *mBgColor = nullptr;
    UpDownEdit *mBgOpacity = nullptr;
    // Border
    QComboBox *mBorderStyle = nullptr;
    QComboBox *mBorderWidth = nullptr;
    ColorButton *mBorderColor = nullptr;
    QComboBox *mBorderRadius = nullptr;
    // Shadow
    QComboBox *mShadowH = nullptr;
    QComboBox *mShadowV = nullptr;
    QComboBox *mShadowBlur = nullptr;
    QComboBox *mShadowSpread = nullptr;
    ColorButton *mShadowColor = nullptr;
    QCheckBox *mShadowInner = nullptr;
    // Position
    QComboBox *mAnchor = nullptr;
    // Sensitivity
    QSlider *mSensitivity = nullptr;
    // Image
    QLineEdit *mBgImage = nullptr;
    QComboBox *mBgPositionH = nullptr;
    QComboBox *mBgPositionV = nullptr;
    QCheckBox *mRepeatH = nullptr;
    QCheckBox *mRepeatV = nullptr;
    QButtonGroup *mBgResize = nullptr;
    QString mImage;       // the file name or address shown
    QString mChosenImage; // the file loaded in this dialog
    bool mImageChanged = false;
};
