// SPDX-License-Identifier: GPL-3.0-or-later
#include "boxstyledialog.h"

#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"
#include "widgets/picturefiles.h"

#include "model/legend.h"
#include "model/usermap.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>

using namespace StyleControls;

namespace {

// Object name and window title for each kind of box the dialog edits.
struct MemberInfo
{
    const char *objectName;
    const char *title;
};

// Background has no return inside the switch, so it and any value outside the enum reach the final
// return.
MemberInfo memberInfo(BoxStyleDialog::Member member)
{
    switch (member) {
    case BoxStyleDialog::Member::MapLegend:
        return {"frmMapLegendStyle", "Map Legend Style"};
    case BoxStyleDialog::Member::CategoryLegend:
        return {"frmCategoryLegendStyle", "Category Legend Style"};
    case BoxStyleDialog::Member::Infobox:
        return {"frmInfoboxStyle", "Infobox Style"};
    case BoxStyleDialog::Member::Background:
        break;
    }
    return {"frmBackgroundStyle", "Background Color and Style"};
}

// The infobox size presets, in the order of their radio buttons; Custom Size comes after.
constexpr std::array<QSize, 3> kBoxSizes = {QSize(300, 225), QSize(400, 300), QSize(480, 360)};

// Unit label shown beside most of the numeric fields.
const QString kPixels = QStringLiteral("pixels");

// Indexed by a two-bit sum, 1 for horizontal and 2 for vertical: both checked gives 3, "repeat",
// and neither gives 0, "no-repeat". load and store both depend on this order.
QStringList repeatOptions()
{
    return {QStringLiteral("no-repeat"), QStringLiteral("repeat-x"), QStringLiteral("repeat-y"),
            QStringLiteral("repeat")};
}

// "Original Size", "Stretch To Fit", "Preserve Aspect Ratio".
QStringList resizeOptions()
{
    // The index matches the ids of the mBgResize buttons; the empty string at 0 stands for
    // Original Size, which sets no CSS size.
    return {QString(), QStringLiteral("100% 100%"), QStringLiteral("contain")};
}

} // namespace

// The pages built depend on the member, and only their controls exist; each load asserts the
// matching member because it touches controls that only those pages create. showPage(0) opens on
// the first page built.
BoxStyleDialog::BoxStyleDialog(Member member, QWidget *parent)
    : StyleDialog(QLatin1String(memberInfo(member).objectName),
                  QLatin1String(memberInfo(member).title), parent)
    , mMember(member)
{
    switch (member) {
    case Member::MapLegend:
    case Member::CategoryLegend:
        addSizePage();
        addFontPage();
        addColorPage();
        addBorderPage();
        addShadowPage();
        addPositionPage();
        break;
    case Member::Infobox:
        addInfoboxSizePage();
        addFontPage();
        addColorPage();
        addBorderPage();
        addShadowPage();
        addSensitivityPage();
        break;
    case Member::Background:
        addColorPage();
        addBorderPage();
        addShadowPage();
        addImagePage();
        break;
    }
    showPage(0);
}

void BoxStyleDialog::addSizePage()
{
    // The form sits on a new page, and its parent widget is the panel that owns the page's
    // controls.
    QFormLayout *form = addPage(QStringLiteral("Size"), QStringLiteral("pnlSize"));
    QWidget *panel = form->parentWidget();
    mPadding = numberCombo(panel, QStringLiteral("cboPadding"), 0, 10);
    form->addRow(QStringLiteral("Padding:"), withUnit(mPadding, kPixels));
    // The icon size combos exist only for the map legend; load and store of TcvMapLegendItem use
    // them, so those calls need Member::MapLegend.
    if (mMember == Member::MapLegend) {
        mIconWidth = numberCombo(panel, QStringLiteral("cboLegendIconW"), 8, 24, 2);
        mIconHeight = numberCombo(panel, QStringLiteral("cboLegendIconH"), 8, 24, 2);
        form->addRow(new QLabel(QStringLiteral("Legend Icon:"), panel));
        form->addRow(QStringLiteral("Width:"), withUnit(mIconWidth, kPixels));
        form->addRow(QStringLiteral("Height:"), withUnit(mIconHeight, kPixels));
    }
    mItemWidth = new QLineEdit(panel);
    mItemWidth->setObjectName(QStringLiteral("edLegendItemW"));
    // About eight digits wide, so the free-text field stays narrow.
    mItemWidth->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    form->addRow(new QLabel(QStringLiteral("Legend Item:"), panel));
    form->addRow(QStringLiteral("Width:"), withUnit(mItemWidth, kPixels));
    mColumnsPerRow = numberCombo(panel, QStringLiteral("cboColumnsPerRow"), 1, 10);
    form->addRow(QStringLiteral("Columns per row:"), mColumnsPerRow);
}

void BoxStyleDialog::addInfoboxSizePage()
{
    QFormLayout *form = addPage(QStringLiteral("Size"), QStringLiteral("pnlSize"));
    QWidget *panel = form->parentWidget();
    // Ids 0 to 2 are kBoxSizes indexes and Custom Size gets 3; store indexes kBoxSizes with
    // checkedId, so names and captions must follow kBoxSizes. Checking Medium (id 1) stores 400 by
    // 300.
    mBoxSize = new QButtonGroup(this);
    const char *names[] = {"rbBoxSmall", "rbBoxMedium", "rbBoxLarge"};
    const char *captions[] = {"Small ( 300 x 225 pixels )", "Medium ( 400 x 300 pixels )",
                              "Large ( 480 x 360 pixels )"};
    for (int i = 0; i < 3; ++i) {
        auto *preset = new QRadioButton(QLatin1String(captions[i]), panel);
        preset->setObjectName(QLatin1String(names[i]));
        mBoxSize->addButton(preset, i);
        form->addRow(preset);
    }
    mCustomSize = new QRadioButton(QStringLiteral("Custom Size"), panel);
    mCustomSize->setObjectName(QStringLiteral("rbBoxCustom"));
    mBoxSize->addButton(mCustomSize, 3);
    form->addRow(mCustomSize);

    // The edit and check box are written through the reference parameters into the member
    // pointers, and every Auto toggle runs updateSizeControls again.
    auto sizeRow = [&](const QString &editName, const QString &autoName, QLineEdit *&edit,
                       QCheckBox *&autoBox) {
        auto *row = new QWidget(panel);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(row);
        edit->setObjectName(editName);
        edit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
        autoBox = new QCheckBox(QStringLiteral("Auto"), row);
        autoBox->setObjectName(autoName);
        layout->addWidget(edit);
        layout->addWidget(new QLabel(kPixels, row));
        layout->addWidget(autoBox);
        layout->addStretch();
        connect(autoBox, &QCheckBox::toggled, this, &BoxStyleDialog::updateSizeControls);
        return row;
    };
    form->addRow(QStringLiteral("Width:"),
                 sizeRow(QStringLiteral("edBoxWidth"), QStringLiteral("cbBoxWidthAuto"), mBoxWidth,
                         mBoxWidthAuto));
    form->addRow(QStringLiteral("Height:"),
                 sizeRow(QStringLiteral("edBoxHeight"), QStringLiteral("cbBoxHeightAuto"),
                         mBoxHeight, mBoxHeightAuto));
    // idToggled fires for the button losing its check and for the one gaining it, so the size
    // controls follow every change of choice.
    connect(mBoxSize, &QButtonGroup::idToggled, this, &BoxStyleDialog::updateSizeControls);

    mPadding = numberCombo(panel, QStringLiteral("cboPadding"), 0, 10);
    form->addRow(QStringLiteral("Padding:"), withUnit(mPadding, kPixels));
}

// The custom size fields take part only with "Custom Size"; an edit only without its Auto.
void BoxStyleDialog::updateSizeControls()
{
    const bool custom = mCustomSize->isChecked();
    mBoxWidthAuto->setEnabled(custom);
    mBoxHeightAuto->setEnabled(custom);
    // With Custom Size and only width on Auto, the width edit is disabled and the height edit
    // enabled; with a preset all four are disabled.
    mBoxWidth->setEnabled(custom && !mBoxWidthAuto->isChecked());
    mBoxHeight->setEnabled(custom && !mBoxHeightAuto->isChecked());
}

void BoxStyleDialog::addFontPage()
{
    QFormLayout *form = addPage(QStringLiteral("Font"), QStringLiteral("pnlFont"));
    QWidget *panel = form->parentWidget();
    mFont = listCombo(panel, QStringLiteral("cboFont"), fontFamilies(), true);
    mFontSize = listCombo(panel, QStringLiteral("cboFontSize"), fontSizes(), true);
    mFontColor = swatch(panel, QStringLiteral("pnlFontColor"), Qt::black);
    form->addRow(QStringLiteral("Font:"), mFont);
    form->addRow(QStringLiteral("Size:"), withUnit(mFontSize, QStringLiteral("Pixels")));
    form->addRow(QStringLiteral("Color:"), mFontColor);
}

void BoxStyleDialog::addColorPage()
{
    QFormLayout *form =
        addPage(QStringLiteral("Color and Opacity"), QStringLiteral("pnlColorAndOpacity"));
    QWidget *panel = form->parentWidget();
    mBgColor = swatch(panel, QStringLiteral("pnlBgColor"), Qt::white);
    // Opacity is edited as a percentage, 0 to 100; storeBox divides it by 100.
    mBgOpacity = new UpDownEdit(0, 100, panel);
    mBgOpacity->setObjectName(QStringLiteral("edBgOpacity"));
    form->addRow(QStringLiteral("Background Color:"), mBgColor);
    form->addRow(QStringLiteral("Opacity:"), withUnit(mBgOpacity, QStringLiteral("%")));
}

void BoxStyleDialog::addBorderPage()
{
    QFormLayout *form = addPage(QStringLiteral("Border"), QStringLiteral("pnlBorder"));
    QWidget *panel = form->parentWidget();
    // The combo index is stored as style.borderStyle as it stands, so the order of
    // kBorderStyleNames is the stored number.
    mBorderStyle = listCombo(panel, QStringLiteral("cboBorderStyle"), kBorderStyleNames);
    mBorderWidth = numberCombo(panel, QStringLiteral("cboBorderWidth"), 0, 10);
    mBorderColor = swatch(panel, QStringLiteral("pnlBorderColor"), Qt::black);
    form->addRow(QStringLiteral("Style:"), mBorderStyle);
    form->addRow(QStringLiteral("Width:"), withUnit(mBorderWidth, kPixels));
    form->addRow(QStringLiteral("Color:"), mBorderColor);
    // The map's own box has square corners.
    if (mMember != Member::Background) {
        mBorderRadius = numberCombo(panel, QStringLiteral("cboBorderRadius"), 0, 10);
        form->addRow(QStringLiteral("Radius:"), withUnit(mBorderRadius, kPixels));
    }
}

void BoxStyleDialog::addShadowPage()
{
    QFormLayout *form = addPage(QStringLiteral("Shadow"), QStringLiteral("pnlShadow"));
    QWidget *panel = form->parentWidget();
    mShadowH = numberCombo(panel, QStringLiteral("cboShadowH"), 0, 10);
    mShadowV = numberCombo(panel, QStringLiteral("cboShadowV"), 0, 10);
    mShadowBlur = numberCombo(panel, QStringLiteral("cboShadowBlur"), 0, 10);
    mShadowSpread = numberCombo(panel, QStringLiteral("cboShadowSpread"), 0, 10);
    mShadowColor = swatch(panel, QStringLiteral("pnlShadowColor"), Qt::black);
    mShadowInner = new QCheckBox(panel);
    mShadowInner->setObjectName(QStringLiteral("cbShadowInner"));
    form->addRow(QStringLiteral("X-Offset:"), withUnit(mShadowH, kPixels));
    form->addRow(QStringLiteral("Y-Offset:"), withUnit(mShadowV, kPixels));
    form->addRow(QStringLiteral("Blur Radius:"), withUnit(mShadowBlur, kPixels));
    form->addRow(QStringLiteral("Spread Radius:"), withUnit(mShadowSpread, kPixels));
    form->addRow(QStringLiteral("Color:"), mShadowColor);
    form->addRow(QStringLiteral("Inner Shadow:"), mShadowInner);
    form->addRow(note(panel, QStringLiteral("X-Offset - The position of horizontal shadow")));
    form->addRow(note(panel, QStringLiteral("Y-Offset - The position of vertical shadow")));
}

void BoxStyleDialog::addPositionPage()
{
    QFormLayout *form = addPage(QStringLiteral("Position"), QStringLiteral("pnlPosition"));
    // The combo index is the anchor less 1, for anchors 1 to 9.
    mAnchor = listCombo(form->parentWidget(), QStringLiteral("cboAnchor"), anchorNames());
    form->addRow(QStringLiteral("Anchor"), mAnchor);
}

void BoxStyleDialog::addSensitivityPage()
{
    QFormLayout *form = addPage(QStringLiteral("Sensitivity"), QStringLiteral("pnlSensitivity"));
    QWidget *panel = form->parentWidget();
    mSensitivity = new QSlider(Qt::Horizontal, panel);
    mSensitivity->setObjectName(QStringLiteral("trackbarSensitivity"));
    // Starts at 15 until load sets the stored value; ticks every 5 across 0 to 30 give seven
    // marks.
    mSensitivity->setRange(0, 30);
    mSensitivity->setValue(15);
    mSensitivity->setTickPosition(QSlider::TicksBelow);
    mSensitivity->setTickInterval(5);
    mSensitivity->setMinimumWidth(fontMetrics().averageCharWidth() * 36);
    auto *scale = new QWidget(panel);
    auto *ends = new QGridLayout(scale);
    ends->setContentsMargins(0, 0, 0, 0);
    // The slider spans both columns so Low and High sit under its two ends.
    ends->addWidget(mSensitivity, 0, 0, 1, 2);
    ends->addWidget(new QLabel(QStringLiteral("Low"), scale), 1, 0, Qt::AlignLeft);
    ends->addWidget(new QLabel(QStringLiteral("High"), scale), 1, 1, Qt::AlignRight);
    form->addRow(scale);
    form->addRow(note(panel, QStringLiteral("Low - Easy to access infobox content")));
    form->addRow(note(panel, QStringLiteral("High - Hard to access infobox content")));
    form->addRow(note(panel, QStringLiteral("The sensitivity of the mouse movement when "
                                            "positioning the infobox")));
}

void BoxStyleDialog::addImagePage()
{
    QFormLayout *form = addPage(QStringLiteral("Image"), QStringLiteral("pnlImage"));
    QWidget *panel = form->parentWidget();

    auto *file = new QWidget(panel);
    auto *fileRow = new QHBoxLayout(file);
    fileRow->setContentsMargins(0, 0, 0, 0);
    mBgImage = new QLineEdit(file);
    mBgImage->setObjectName(QStringLiteral("edBgImage"));
    // Read-only, so only browse and X change the image, keeping mImage, mChosenImage and
    // mImageChanged in step.
    mBgImage->setReadOnly(true);
    mBgImage->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
    auto *browse = new QToolButton(file);
    browse->setObjectName(QStringLiteral("sbBgImageBrowse"));
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Load an image"));
    auto *remove = new QToolButton(file);
    remove->setObjectName(QStringLiteral("sbBgImageDelete"));
    remove->setText(QStringLiteral("X"));
    remove->setToolTip(QStringLiteral("Delete"));
    fileRow->addWidget(mBgImage, 1);
    fileRow->addWidget(browse);
    fileRow->addWidget(remove);
    form->addRow(QStringLiteral("File:"), file);
    // A cancelled chooser gives an empty path and changes nothing.
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString path = MediaFiles::choosePicture(this, QStringLiteral("Load an image"));
        if (!path.isEmpty())
            chooseImage(path);
    });
    connect(remove, &QToolButton::clicked, this, &BoxStyleDialog::deleteImage);

    auto *position = new QWidget(panel);
    auto *positionRow = new QHBoxLayout(position);
    positionRow->setContentsMargins(0, 0, 0, 0);
    // The horizontal and vertical words; store joins them with a space and load splits them again.
    mBgPositionH =
        listCombo(position, QStringLiteral("cboBgPositionH"),
                  {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")});
    mBgPositionV =
        listCombo(position, QStringLiteral("cboBgPositionV"),
                  {QStringLiteral("top"), QStringLiteral("center"), QStringLiteral("bottom")});
    positionRow->addWidget(mBgPositionH);
    positionRow->addWidget(mBgPositionV);
    positionRow->addStretch();
    form->addRow(QStringLiteral("Position:"), position);

    auto *repeat = new QWidget(panel);
    auto *repeatRow = new QHBoxLayout(repeat);
    repeatRow->setContentsMargins(0, 0, 0, 0);
    mRepeatH = new QCheckBox(QStringLiteral("Horizontally"), repeat);
    mRepeatH->setObjectName(QStringLiteral("cbBgRepeatHorizontally"));
    mRepeatH->setToolTip(QStringLiteral("The background image will be repeated horizontally"));
    mRepeatV = new QCheckBox(QStringLiteral("Vertically"), repeat);
    mRepeatV->setObjectName(QStringLiteral("cbBgRepeatVertically"));
    mRepeatV->setToolTip(QStringLiteral("The background image will be repeated vertically"));
    repeatRow->addWidget(mRepeatH);
    repeatRow->addWidget(mRepeatV);
    repeatRow->addStretch();
    form->addRow(QStringLiteral("Repeat:"), repeat);

    // Ids 0 to 2 match the indexes of resizeOptions.
    mBgResize = new QButtonGroup(this);
    const char *names[] = {"rbBgResizeOriginal", "rbBgResizeFull", "rbBgResizeContain"};
    const char *captions[] = {"Original Size", "Stretch To Fit", "Preserve Aspect Ratio"};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(QLatin1String(captions[i]), panel);
        button->setObjectName(QLatin1String(names[i]));
        // Only Stretch To Fit and Preserve Aspect Ratio carry the warning, since Original Size
        // shows the picture unscaled.
        if (i > 0)
            button->setToolTip(QStringLiteral("Image may be distorted or pixelated."));
        mBgResize->addButton(button, i);
        // Only the first button gets the caption, so all three line up under one "Resize:" label.
        form->addRow(i == 0 ? QStringLiteral("Resize:") : QString(), button);
    }
}

// The full path goes to mChosenImage, while mImage, the text store writes into the style, is the
// file name only: "C:/pics/sea.jpg" stores "sea.jpg". Moving the cursor to 0 shows the start of a
// long name.
void BoxStyleDialog::chooseImage(const QString &path)
{
    mChosenImage = path;
    mImage = QFileInfo(path).fileName();
    mImageChanged = true;
    mBgImage->setText(mImage);
    mBgImage->setCursorPosition(0);
}

// With mImage empty, store writes an empty background image; the change flag is still set.
void BoxStyleDialog::deleteImage()
{
    mChosenImage.clear();
    mImage.clear();
    mImageChanged = true;
    mBgImage->clear();
}

// Each if constexpr is compiled only for style types that have that member, so one template serves
// the legend, infobox and div styles.
template<class Style>
void BoxStyleDialog::loadBox(const Style &style)
{
    if constexpr (requires { style.padding; })
        mPadding->setCurrentText(QString::number(style.padding));
    if constexpr (requires { style.fontFamily; }) {
        mFont->setCurrentText(style.fontFamily);
        mFontSize->setCurrentText(QString::number(style.fontSize));
        mFontColor->setColor(toQColor(style.color));
    }
    mBgColor->setColor(toQColor(style.backgroundColor));
    // Opacity 0.75 shows as 75, and std::lround turns 0.333 into 33.
    mBgOpacity->setText(QString::number(std::lround(style.opacity * 100)));
    // A style index beyond the list leaves no selection; storeBox then writes currentIndex, which
    // is -1.
    mBorderStyle->setCurrentIndex(style.borderStyle < mBorderStyle->count() ? style.borderStyle
                                                                            : -1);
    mBorderWidth->setCurrentText(QString::number(style.borderWidth));
    mBorderColor->setColor(toQColor(style.borderColor));
    if constexpr (requires { style.borderRadius; })
        mBorderRadius->setCurrentText(QString::number(style.borderRadius));
    const TcvBoxShadow &shadow = style.boxShadow;
    mShadowH->setCurrentText(QString::number(shadow.offsetX));
    mShadowV->setCurrentText(QString::number(shadow.offsetY));
    mShadowBlur->setCurrentText(QString::number(shadow.blur));
    mShadowSpread->setCurrentText(QString::number(shadow.spread));
    mShadowColor->setColor(toQColor(shadow.color));
    mShadowInner->setChecked(shadow.inset);
}

// Reverses loadBox field by field; the second argument given to integerOr differs per field.
template<class Style>
void BoxStyleDialog::storeBox(Style &style) const
{
    if constexpr (requires { style.padding; })
        style.padding = integerOr(mPadding->currentText(), 10);
    if constexpr (requires { style.fontFamily; }) {
        const QString family = mFont->currentText();
        // A blank or whitespace-only family is stored as the default font stack.
        style.fontFamily =
            family.trimmed().isEmpty() ? QStringLiteral("Arial, Helvetica, sans-serif") : family;
        style.fontSize = integerOr(mFontSize->currentText(), 12);
        style.color = toTColor(mFontColor->color());
    }
    style.backgroundColor = toTColor(mBgColor->color());
    // "75" becomes 0.75.
    style.opacity = integerOr(mBgOpacity->text(), 100) / 100.0;
    style.borderStyle = mBorderStyle->currentIndex();
    style.borderWidth = integerOr(mBorderWidth->currentText(), 1);
    style.borderColor = toTColor(mBorderColor->color());
    if constexpr (requires { style.borderRadius; })
        style.borderRadius = integerOr(mBorderRadius->currentText(), 10);
    TcvBoxShadow &shadow = style.boxShadow;
    shadow.offsetX = integerOr(mShadowH->currentText(), 0);
    shadow.offsetY = integerOr(mShadowV->currentText(), 0);
    shadow.blur = integerOr(mShadowBlur->currentText(), 5);
    shadow.spread = integerOr(mShadowSpread->currentText(), 0);
    shadow.color = toTColor(mShadowColor->color());
    shadow.inset = mShadowInner->isChecked();
}

template<class Legend>
void BoxStyleDialog::loadLegend(const Legend &legend)
{
    loadBox(legend.style);
    mColumnsPerRow->setCurrentText(QString::number(legend.columnsPerRow));
    mItemWidth->setText(QString::number(legend.columnWidth));
    // Anchors 1 to 9 select indexes 0 to 8, any other value selects nothing; storeLegend writes
    // currentIndex + 1, so an unselected anchor is stored as 0.
    mAnchor->setCurrentIndex(legend.anchor >= 1 && legend.anchor <= 9 ? legend.anchor - 1 : -1);
}

template<class Legend>
void BoxStyleDialog::storeLegend(Legend &legend) const
{
    storeBox(legend.style);
    // Kept at 1 or more, so "0" or a negative number stores one column.
    legend.columnsPerRow = std::max(1, integerOr(mColumnsPerRow->currentText(), 1));
    legend.columnWidth = integerOr(mItemWidth->text(), 100);
    legend.anchor = mAnchor->currentIndex() + 1;
}

// The assert guards the icon combos, which exist only for the map legend.
void BoxStyleDialog::load(const TcvMapLegendItem &legend)
{
    Q_ASSERT(mMember == Member::MapLegend);
    loadLegend(legend);
    mIconWidth->setCurrentText(realText(legend.icon.width));
    mIconHeight->setCurrentText(realText(legend.icon.height));
}

// No assert here, though the icon combos are needed just as in load.
void BoxStyleDialog::store(TcvMapLegendItem &legend) const
{
    storeLegend(legend);
    legend.icon.width = realOr(mIconWidth->currentText(), 0);
    legend.icon.height = realOr(mIconHeight->currentText(), 0);
}

void BoxStyleDialog::load(const TcvCategoryLegend &legend)
{
    Q_ASSERT(mMember == Member::CategoryLegend);
    loadLegend(legend);
}

void BoxStyleDialog::store(TcvCategoryLegend &legend) const
{
    storeLegend(legend);
}

void BoxStyleDialog::load(const TcvInfoBox &infobox)
{
    Q_ASSERT(mMember == Member::Infobox);
    const TcvInfoboxStyle &style = infobox.style;
    loadBox(style);
    const QSize size(style.width, style.height);
    const auto preset = std::find(kBoxSizes.begin(), kBoxSizes.end(), size);
    // A preset is checked only for an exact match with neither Auto set: 400 by 300 checks Medium,
    // while 400 by 300 with auto width, or 350 by 300, checks Custom Size.
    if (!style.autoWidth && !style.autoHeight && preset != kBoxSizes.end())
        mBoxSize->button(int(preset - kBoxSizes.begin()))->setChecked(true);
    else
        mCustomSize->setChecked(true);
    mBoxWidthAuto->setChecked(style.autoWidth);
    mBoxHeightAuto->setChecked(style.autoHeight);
    mBoxWidth->setText(QString::number(style.width));
    mBoxHeight->setText(QString::number(style.height));
    mSensitivity->setValue(style.sensitivity);
    // Called last so the enabled states follow the values just loaded, whatever the toggle signals
    // did while they were half set.
    updateSizeControls();
}

void BoxStyleDialog::store(TcvInfoBox &infobox) const
{
    TcvInfoboxStyle &style = infobox.style;
    storeBox(style);
    // checkedId is -1 with no button checked and 3 for Custom Size, and both take the custom
    // branch.
    const int preset = mBoxSize->checkedId();
    if (preset >= 0 && preset < int(kBoxSizes.size())) {
        style.width = kBoxSizes[preset].width();
        style.height = kBoxSizes[preset].height();
        style.autoWidth = false;
        style.autoHeight = false;
    } else {
        style.autoWidth = mBoxWidthAuto->isChecked();
        style.autoHeight = mBoxHeightAuto->isChecked();
        style.width = integerOr(mBoxWidth->text(), 200);
        style.height = integerOr(mBoxHeight->text(), 150);
    }
    style.sensitivity = mSensitivity->value();
}

void BoxStyleDialog::load(const TcvDiv &box)
{
    Q_ASSERT(mMember == Member::Background);
    const TcvDivStyle &style = box.style;
    loadBox(style);
    // Only the shown file name is loaded; mChosenImage and mImageChanged stay untouched, so a load
    // records no image change.
    mImage = style.backgroundImage;
    mBgImage->setText(mImage);
    mBgImage->setCursorPosition(0);
    // "center bottom" selects center and bottom; "left" alone leaves the second word empty,
    // findText gives -1, and the vertical combo falls back to index 0, "top".
    const QStringList words = style.backgroundPosition.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    mBgPositionH->setCurrentIndex(std::max(0, mBgPositionH->findText(words.value(0))));
    mBgPositionV->setCurrentIndex(std::max(0, mBgPositionV->findText(words.value(1))));
    // "repeat-y" gives 2, vertical only; a value not in the list gives -1 and clears both boxes.
    const int repeat = repeatOptions().indexOf(style.backgroundRepeat);
    mRepeatH->setChecked(repeat == 1 || repeat == 3);
    mRepeatV->setChecked(repeat == 2 || repeat == 3);
    // A size not in resizeOptions gives id -1, button returns null, and the buttons stay as they
    // were.
    if (QAbstractButton *size = mBgResize->button(resizeOptions().indexOf(style.backgroundSize)))
        size->setChecked(true);
}

void BoxStyleDialog::store(TcvDiv &box) const
{
    TcvDivStyle &style = box.style;
    storeBox(style);
    style.backgroundImage = mImage;
    style.backgroundPosition =
        mBgPositionH->currentText() + QLatin1Char(' ') + mBgPositionV->currentText();
    style.backgroundRepeat =
        repeatOptions().at((mRepeatH->isChecked() ? 1 : 0) + (mRepeatV->isChecked() ? 2 : 0));
    // A size none of the buttons stands for (such as "cover") stays as it was.
    if (mBgResize->checkedId() >= 0)
        style.backgroundSize = resizeOptions().at(mBgResize->checkedId());
}
