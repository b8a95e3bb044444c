// SPDX-License-Identifier: GPL-3.0-or-later
#include "heatmapdiscretedialog.h"

#include "colorvisionpreview.h"

#include "widgets/formkit.h"

#include "visualisation/brewerpalettes.h"
#include "visualisation/classification.h"
#include "visualisation/discreteranges.h"
#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Warning shown by TfrmHeatMapDiscreteInput::accept when parseRangeLimits finds no usable list in
// the typed text.
const QString kNotNumeric = QStringLiteral(
    "Please ensure all are numeric and use comma as the separator for multiple range limits!");
// Pixel height of each colour-list row; refresh sets it as each item's size hint, and the colour
// list's minimum height is eight such rows (8 * 19 = 152 pixels).
constexpr int kColorRowHeight = 19;

// Makes a push button owned by parent with an object name, so Qt's findChild can reach it by that
// name, and a tooltip; hint may be empty, as for Generate.
QPushButton *button(const char *name, const QString &text, const QString &hint, QWidget *parent)
{
    auto *result = new QPushButton(text, parent);
    result->setObjectName(QLatin1String(name));
    result->setToolTip(hint);
    return result;
}

// Read-only text box that takes no focus, used for the two sample memos; with the scroll bar
// turned off, its height is fixed to fit exactly six lines.
QPlainTextEdit *memo(const QString &text, QWidget *parent)
{
    auto *result = new QPlainTextEdit(text, parent);
    result->setReadOnly(true);
    result->setFocusPolicy(Qt::NoFocus);
    result->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Six lines without a scroll bar.
    const auto margins = result->contentsMargins();
    // Six line spacings plus the widget's top and bottom contents margins, the document margin on
    // both sides and two pixels more; e.g. a line spacing of 16, margins of 1 and a document
    // margin of 4 give 96 + 2 + 8 + 2 = 108 pixels.
    result->setFixedHeight(result->fontMetrics().lineSpacing() * 6 + margins.top() +
                           margins.bottom() + 2 * int(result->document()->documentMargin()) + 2);
    return result;
}

// 13 x 13 icon of one colour for the colour list, whose icon size is set to match; the dark grey
// frame marks out light colours against the list background.
QIcon swatch(const QColor &color)
{
    QPixmap pixmap(13, 13);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // A 12 x 12 rectangle drawn from the origin with a one-pixel pen covers pixels 0 to 12, so the
    // frame runs along the pixmap's outer edge.
    painter.drawRect(0, 0, 12, 12);
    return QIcon(pixmap);
}

// One 12 x 12 square per colour, side by side, so five colours give a 60 x 12 strip; fillPalettes
// sets the combo's icon size to the same 12 * count width and passes only non-empty lists.
QIcon paletteStrip(const QList<TColor> &colors)
{
    QPixmap pixmap(12 * int(colors.size()), 12);
    QPainter painter(&pixmap);
    for (int i = 0; i < colors.size(); ++i)
        painter.fillRect(12 * i, 0, 12, 12, toQColor(colors[i]));
    return QIcon(pixmap);
}

// Prefix for each palette entry in the combo; any value not named in the switch gives an empty
// prefix.
QString paletteKindText(PaletteKind kind)
{
    switch (kind) {
    case PaletteKind::Sequential:
        return QStringLiteral("Sequential");
    case PaletteKind::Diverging:
        return QStringLiteral("Diverging");
    case PaletteKind::Qualitative:
        return QStringLiteral("Qualitative");
    }
    return {};
}

} // namespace

// A single line edit for one or more limits: caption, edit and example on the first grid row, the
// hint across the second, and the OK and Cancel buttons across the third.
TfrmHeatMapDiscreteInput::TfrmHeatMapDiscreteInput(QWidget *parent)
    : QDialog(parent)
    , mValue(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmHeatMapDiscreteInput"));
    setWindowTitle(QStringLiteral("Heat Map Setting - Discrete Range Limit"));
    mValue->setObjectName(QStringLiteral("edNewValue"));
    auto *hint = new QLabel(QStringLiteral("You can add multiple range limits using comma \",\" "
                                           "as the separator e.g. 0, 10, 20, 30, 40"),
                            this);
    hint->setWordWrap(true);
    auto *caption = new QLabel(QStringLiteral("Range Limit:"), this);
    caption->setBuddy(mValue);
    auto *layout = new QGridLayout(this);
    layout->addWidget(caption, 0, 0);
    layout->addWidget(mValue, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("(e.g. -10.25)"), this), 0, 2);
    layout->addWidget(hint, 1, 0, 1, 3);
    layout->addWidget(FormKit::okCancelButtons(this), 2, 0, 1, 3);
    layout->setColumnMinimumWidth(1, 180);
    setMinimumWidth(420);
}

// Checks the text before closing: when parsing fails, a warning is shown, focus goes back to the
// edit and the dialog stays open; only a parsed list is stored and lets the dialog close as
// Accepted.
void TfrmHeatMapDiscreteInput::accept()
{
    const std::optional<QStringList> parts = parseRangeLimits(mValue->text());
    if (!parts) {
        QMessageBox::warning(this, windowTitle(), kNotNumeric);
        mValue->setFocus();
        return;
    }
    // mLimits is written only here, so limits() stays empty unless the dialog was accepted.
    mLimits = *parts;
    QDialog::accept();
}

// Works on its own copies of the limits, colours and heat values. Builds three columns (range
// limits, range colours, and suggestions with palettes and the legend), wires the controls, then
// fills the lists from the copies.
TfrmHeatMapDiscrete::TfrmHeatMapDiscrete(const QStringList &limits, const QStringList &colors,
                                         const QList<double> &heatValues, QWidget *parent)
    : QDialog(parent)
    , mLimits(limits)
    , mColors(colors)
    , mHeatValues(heatValues)
{
    setObjectName(QStringLiteral("frmHeatMapDiscrete"));
    setWindowTitle(QStringLiteral("Heat Map Setting - Discrete Range Color"));

    // 1. Range limits, with the help memos.
    auto *rangeBox = new QGroupBox(QStringLiteral("1. Define Range Limits:"), this);
    mRangeList = new QListWidget(rangeBox);
    mRangeList->setObjectName(QStringLiteral("listboxRange"));
    mAdd = button("bbAdd", QStringLiteral("Add"), QStringLiteral("Add Data Range"), rangeBox);
    mDelete =
        button("bbDelete", QStringLiteral("Delete"), QStringLiteral("Delete Data Range"), rangeBox);
    // Replacing each " %s " with a line break gives six range lines; the limits memo below gets
    // five, as five limits bound six ranges, one colour per range.
    auto *sampleRanges = memo(
        QStringLiteral("30 or above %s 20 to 30 %s 10 to 20 %s 0 to 10 %s -10 to 0 %s below -10")
            .replace(QStringLiteral(" %s "), QStringLiteral("\n")),
        rangeBox);
    sampleRanges->setObjectName(QStringLiteral("memoSampleRanges"));
    auto *sampleLimits = memo(QStringLiteral("-10 %s 0 %s 10 %s 20 %s 30")
                                  .replace(QStringLiteral(" %s "), QStringLiteral("\n")),
                              rangeBox);
    sampleLimits->setObjectName(QStringLiteral("memoSampleLimits"));
    auto *rangeLayout = new QGridLayout(rangeBox);
    rangeLayout->addWidget(mRangeList, 0, 0, 3, 1);
    rangeLayout->addWidget(mAdd, 0, 1);
    rangeLayout->addWidget(mDelete, 1, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("Sample Ranges:"), rangeBox), 3, 0);
    rangeLayout->addWidget(sampleRanges, 4, 0, 1, 2);
    rangeLayout->addWidget(new QLabel(QStringLiteral("Range limits will be:"), rangeBox), 5, 0);
    rangeLayout->addWidget(sampleLimits, 6, 0, 1, 2);
    rangeLayout->setRowStretch(2, 1);

    // 2. Colours: the list, manual choice and gradient.
    auto *colorBox = new QGroupBox(QStringLiteral("2. Define Range Colors:"), this);
    mColorList = new QListWidget(colorBox);
    mColorList->setObjectName(QStringLiteral("listboxColor"));
    mColorList->setUniformItemSizes(true);
    mColorList->setIconSize(QSize(13, 13));
    // With uniform rows of kColorRowHeight, the list always has room for at least eight colours.
    mColorList->setMinimumHeight(kColorRowHeight * 8);
    mMoveUp = button("bbMoveColorUp", QString(), QStringLiteral("Move Up Selected Item Color "),
                     colorBox);
    mMoveUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    mMoveDown = button("bbMoveColorDown", QString(),
                       QStringLiteral("Move Down Selected Item Color "), colorBox);
    mMoveDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    auto *manualBox = new QGroupBox(QStringLiteral("Manually Assign:"), colorBox);
    // Broken by hand: a word-wrapped label in a group box is cut off at large scales.
    auto *manualText = new QLabel(
        QStringLiteral("Simply select the item in the list\nand change the color below:"),
        manualBox);
    mCurrentColor = FormKit::paletteColorButton(QStringLiteral("cpbCurrentColor"), manualBox);
    // Hidden until a colour row is selected; selectColorRow shows it and loads the row's colour.
    mCurrentColor->hide();
    auto *manualLayout = new QVBoxLayout(manualBox);
    manualLayout->addWidget(manualText);
    manualLayout->addWidget(mCurrentColor, 0, Qt::AlignLeft);
    auto *gradientBox = new QGroupBox(QStringLiteral("Generate Gradient Color:"), colorBox);
    mStartColor = FormKit::paletteColorButton(QStringLiteral("cpbStartColor"), gradientBox);
    // Default gradient ends; generateGradient uses them, and so does suggestClasses when no chosen
    // palette has enough colours.
    mStartColor->setColor(QColor(0xC0, 0xC0, 0xC0));
    mEndColor = FormKit::paletteColorButton(QStringLiteral("cpbEndColor"), gradientBox);
    mEndColor->setColor(QColor(0x80, 0, 0));
    mGenerate = button("bbGenerate", QStringLiteral("Generate"), QString(), gradientBox);
    auto *gradientLayout = new QGridLayout(gradientBox);
    gradientLayout->addWidget(new QLabel(QStringLiteral("Lowest Range:"), gradientBox), 0, 0);
    gradientLayout->addWidget(mStartColor, 0, 1, Qt::AlignLeft);
    gradientLayout->addWidget(new QLabel(QStringLiteral("Highest Range:"), gradientBox), 1, 0);
    gradientLayout->addWidget(mEndColor, 1, 1, Qt::AlignLeft);
    gradientLayout->addWidget(mGenerate, 2, 0, 1, 2, Qt::AlignLeft);
    auto *colorLayout = new QGridLayout(colorBox);
    colorLayout->addWidget(mColorList, 0, 0, 3, 1);
    colorLayout->addWidget(mMoveUp, 0, 1);
    colorLayout->addWidget(mMoveDown, 1, 1);
    colorLayout->addWidget(manualBox, 3, 0, 1, 2);
    colorLayout->addWidget(gradientBox, 4, 0, 1, 2);
    colorLayout->setRowStretch(2, 1);

    // Suggested classes, palettes and the legend.
    auto *suggestBox = new QGroupBox(QStringLiteral("Suggest Classes:"), this);
    mMethod = new QComboBox(suggestBox);
    mMethod->setObjectName(QStringLiteral("cboClassMethod"));
    // Each item carries its ClassMethod as an int, which suggestClasses reads back through
    // currentData.
    mMethod->addItem(QStringLiteral("Natural Breaks (Jenks)"), int(ClassMethod::NaturalBreaks));
    mMethod->addItem(QStringLiteral("Quantile"), int(ClassMethod::Quantile));
    mMethod->addItem(QStringLiteral("Equal Interval"), int(ClassMethod::EqualInterval));
    mClasses = new QSpinBox(suggestBox);
    mClasses->setObjectName(QStringLiteral("spnClasses"));
    // Starts at five classes within the range of classes the classification accepts.
    mClasses->setRange(kMinClasses, kMaxClasses);
    mClasses->setValue(5);
    mSuggest =
        button("bbSuggest", QStringLiteral("Suggest"),
               QStringLiteral("Fill the range limits from the regions' heat values"), suggestBox);
    mValuesNote = new QLabel(suggestBox);
    mValuesNote->setObjectName(QStringLiteral("lbHeatValues"));
    mValuesNote->setWordWrap(true);
    // Counted once from the heat values passed in; the dialog never changes them afterwards.
    mValuesNote->setText(
        QStringLiteral("From the heat values of %1 regions.").arg(heatValues.size()));
    auto *suggestLayout = new QGridLayout(suggestBox);
    suggestLayout->addWidget(new QLabel(QStringLiteral("Method:"), suggestBox), 0, 0);
    suggestLayout->addWidget(mMethod, 0, 1);
    suggestLayout->addWidget(new QLabel(QStringLiteral("Classes:"), suggestBox), 1, 0);
    suggestLayout->addWidget(mClasses, 1, 1, Qt::AlignLeft);
    suggestLayout->addWidget(mSuggest, 2, 1, Qt::AlignLeft);
    suggestLayout->addWidget(mValuesNote, 3, 0, 1, 2);

    auto *paletteBox = new QGroupBox(QStringLiteral("Color Palette:"), this);
    mPalette = new QComboBox(paletteBox);
    mPalette->setObjectName(QStringLiteral("cboPalette"));
    mPalette->setMaxVisibleItems(20);
    // Wide enough for the longest scheme name ("Sequential: YlOrRd (color-blind safe)").
    mPalette->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    mReversePalette = new QCheckBox(QStringLiteral("Reverse order"), paletteBox);
    mReversePalette->setObjectName(QStringLiteral("cbReversePalette"));
    mPalette->setToolTip(QStringLiteral("Color schemes of ColorBrewer, by Cynthia Brewer. "
                                        "\"Color-blind safe\" schemes stay distinct for "
                                        "readers with red-green color blindness."));
    auto *paletteLayout = new QVBoxLayout(paletteBox);
    paletteLayout->addWidget(mPalette);
    paletteLayout->addWidget(mReversePalette);

    // refresh passes it the current colours; a scheme it offers comes back through
    // safePaletteChosen and is applied by applyScheme.
    mColorVision = new ColorVisionPreview(this);

    mLegend = new QCheckBox(QStringLiteral("Add a map legend of these ranges"), this);
    mLegend->setObjectName(QStringLiteral("cbAddLegend"));
    mPreviewNote = new QLabel(QStringLiteral("The heat map is turned off: the map shows these "
                                             "ranges once it is turned on."),
                              this);
    mPreviewNote->setObjectName(QStringLiteral("lbPreviewNote"));
    mPreviewNote->setWordWrap(true);
    // Stays hidden until setPreviewShown(false) reports that the map is not showing the heat map.
    mPreviewNote->hide();

    auto *extras = new QVBoxLayout;
    extras->addWidget(suggestBox);
    extras->addWidget(paletteBox);
    extras->addWidget(mColorVision);
    extras->addWidget(mLegend);
    extras->addWidget(mPreviewNote);
    extras->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addWidget(rangeBox);
    columns->addWidget(colorBox);
    auto *extrasWidget = new QWidget(this);
    extrasWidget->setLayout(extras);
    // Fixed width for the suggestion column, so the range and colour boxes take the rest of the
    // dialog's width.
    extrasWidget->setFixedWidth(250);
    extras->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(extrasWidget);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(FormKit::okCancelButtons(this));

    connect(mAdd, &QPushButton::clicked, this, &TfrmHeatMapDiscrete::openAddInput);
    connect(mDelete, &QPushButton::clicked, this, &TfrmHeatMapDiscrete::deleteSelectedLimit);
    // Delete is enabled only while a range row is current.
    connect(mRangeList, &QListWidget::currentRowChanged, this,
            [this] { mDelete->setEnabled(mRangeList->currentRow() >= 0); });
    connect(mColorList, &QListWidget::currentRowChanged, this,
            &TfrmHeatMapDiscrete::selectColorRow);
    // The offsets -1 and +1 move the selected colour by one row; moveSelectedColor ignores moves
    // past either end.
    connect(mMoveUp, &QPushButton::clicked, this, [this] { moveSelectedColor(-1); });
    connect(mMoveDown, &QPushButton::clicked, this, [this] { moveSelectedColor(1); });
    // colorChosen fires only on the user's choice, not on setColor, so loading a row's colour into
    // the button never writes back into mColors.
    connect(mCurrentColor, &ColorButton::colorChosen, this, &TfrmHeatMapDiscrete::setSelectedColor);
    connect(mGenerate, &QPushButton::clicked, this, &TfrmHeatMapDiscrete::generateGradient);
    connect(mSuggest, &QPushButton::clicked, this, &TfrmHeatMapDiscrete::suggestClasses);
    // activated fires only on a choice by the user, so the setCurrentIndex calls in fillPalettes
    // and applyScheme do not re-apply a palette.
    connect(mPalette, &QComboBox::activated, this, &TfrmHeatMapDiscrete::applyPalette);
    // clicked, not toggled, so the checkbox re-applies the current palette in the new order only
    // when the user clicks it.
    connect(mReversePalette, &QCheckBox::clicked, this, &TfrmHeatMapDiscrete::applyPalette);
    connect(mColorVision, &ColorVisionPreview::safePaletteChosen, this,
            &TfrmHeatMapDiscrete::applyScheme);

    // refresh rebuilds the lists with their signals blocked, so the currentRowChanged handlers
    // never run here; the buttons that depend on a selection are therefore disabled by hand.
    refresh();
    mDelete->setEnabled(false);
    mMoveUp->setEnabled(false);
    mMoveDown->setEnabled(false);
}

// Reports a legend only while the checkbox is enabled, which refresh allows only when the colours
// number one more than the limits; a box left checked over mismatched lists gives false.
bool TfrmHeatMapDiscrete::addLegend() const
{
    return mLegend->isEnabled() && mLegend->isChecked();
}

// Sets only the check state; addLegend still reports false while the lists do not match.
void TfrmHeatMapDiscrete::setAddLegend(bool add)
{
    mLegend->setChecked(add);
}

// Inverted: the note appears only when the map is not showing the heat map.
void TfrmHeatMapDiscrete::setPreviewShown(bool shown)
{
    mPreviewNote->setVisible(!shown);
}

// A modal input dialog on the stack; the limits are added only when it is accepted.
void TfrmHeatMapDiscrete::openAddInput()
{
    TfrmHeatMapDiscreteInput input(this);
    if (input.exec() == QDialog::Accepted)
        addLimits(input.limits());
}

// addRangeLimits updates the limits and colours together; changed() then redraws the lists and
// sends them to the preview.
void TfrmHeatMapDiscrete::addLimits(const QStringList &limits)
{
    addRangeLimits(mLimits, mColors, limits);
    changed();
}

// Nothing happens without a current range row. After the deletion the same row stays selected, or
// the new last row: deleting row 4 of five limits leaves four and selects row 3.
void TfrmHeatMapDiscrete::deleteSelectedLimit()
{
    const int row = mRangeList->currentRow();
    if (row < 0)
        return;
    deleteRangeLimit(mLimits, mColors, row);
    changed();
    if (!mLimits.isEmpty())
        mRangeList->setCurrentRow(std::min(row, int(mLimits.size()) - 1));
    // When the last limit is gone no row change is signalled, so the enabled state is set here as
    // well.
    mDelete->setEnabled(mRangeList->currentRow() >= 0);
    // Colour rows may have shifted with the deletion, so the colour selection is cleared;
    // selectColorRow is called directly because setCurrentRow emits nothing when no row was
    // current.
    mColorList->setCurrentRow(-1);
    selectColorRow(-1);
}

// Enables the move buttons by position: with three colours, row 0 can only move down and row 2
// only up, while a single colour can do neither. An out-of-range row counts as no selection and
// hides the colour button.
void TfrmHeatMapDiscrete::selectColorRow(int row)
{
    const bool selected = row >= 0 && row < mColors.size();
    mMoveUp->setEnabled(selected && row > 0);
    mMoveDown->setEnabled(selected && row < mColors.size() - 1);
    // setColor emits nothing, so choosing a row never opens the colour dialog.
    if (selected)
        mCurrentColor->setColor(QColor(mColors[row].trimmed()));
    mCurrentColor->setVisible(selected);
}

// Swaps the selected colour with its neighbour while the limits stay put, so the colour moves to
// the next or previous band; a move past either end does nothing.
void TfrmHeatMapDiscrete::moveSelectedColor(int by)
{
    const int row = mColorList->currentRow();
    const int other = row + by;
    if (row < 0 || other < 0 || other >= mColors.size())
        return;
    mColors.swapItemsAt(row, other);
    changed();
    // refresh keeps the old row current, so selection moves with the colour here and repeated
    // clicks keep moving the same colour.
    mColorList->setCurrentRow(other);
}

// The colour is converted to TColor and stored as its hex text, the form held by mColors.
void TfrmHeatMapDiscrete::setSelectedColor(const QColor &color)
{
    const int row = mColorList->currentRow();
    if (row < 0 || row >= mColors.size())
        return;
    mColors[row] = ColorToHex(toTColor(color));
    changed();
}

// Replaces every colour with a gradient from the lowest-range to the highest-range colour while
// keeping their number; with no colours there is nothing to colour.
void TfrmHeatMapDiscrete::generateGradient()
{
    const int count = int(mColors.size());
    if (count == 0)
        return;
    mColors = gradientColors(toTColor(mStartColor->color()), toTColor(mEndColor->color()), count);
    changed();
}

// Replaces the limits with ones derived from the heat values, the chosen method and class count;
// an empty result leaves both lists as they were and explains why.
void TfrmHeatMapDiscrete::suggestClasses()
{
    const auto method = ClassMethod(mMethod->currentData().toInt());
    const QStringList limits = suggestedLimits(mHeatValues, mClasses->value(), method);
    if (limits.isEmpty()) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("The regions' heat values do not differ, so "
                                                "there are no classes to suggest. Enter the "
                                                "heat values of the regions first."));
        return;
    }
    mLimits = limits;
    // Limits bound one more band than there are limits, so four limits need five colours.
    const int count = int(limits.size()) + 1;
    const QString palette = mPalette->currentData().toString();
    // An empty name means the placeholder entry is current; a chosen scheme is used only if it
    // offers at least as many colours as there are bands.
    if (!palette.isEmpty() && brewerMaxClasses(palette) >= count) {
        // Pads with empty strings or drops colours from the end so that applyPalette requests
        // exactly one colour per band.
        mColors.resize(count);
        applyPalette();
        return;
    }
    // Otherwise the bands get an even gradient between the two gradient colours.
    mColors = gradientColors(toTColor(mStartColor->color()), toTColor(mEndColor->color()), count);
    changed();
}

void TfrmHeatMapDiscrete::applyPalette()
{
    applyScheme(mPalette->currentData().toString());
}

// Requests exactly as many colours as the list holds; an empty answer changes nothing. With
// Reverse order checked, the scheme runs from its last colour to its first.
void TfrmHeatMapDiscrete::applyScheme(const QString &name)
{
    QList<TColor> colors = brewerColors(name, int(mColors.size()));
    if (colors.isEmpty())
        return;
    if (mReversePalette->isChecked())
        std::reverse(colors.begin(), colors.end());
    for (int i = 0; i < colors.size(); ++i)
        mColors[i] = ColorToHex(colors[i]);
    // Shows the scheme in the combo when it is listed, as for a scheme chosen in the colour-vision
    // preview; index 0 is the placeholder, and -1 means not listed.
    const int shown = mPalette->findData(name);
    if (shown > 0)
        mPalette->setCurrentIndex(shown);
    changed();
}

// Rebuilds the list only when the colour count differs from the one stored in the combo's
// "classes" property. The empty-combo check forces the first fill even for zero colours, where the
// still-unset property also reads as 0.
void TfrmHeatMapDiscrete::fillPalettes()
{
    const int count = int(mColors.size());
    if (mPalette->property("classes").toInt() == count && mPalette->count() > 0)
        return;
    // Remembered so that the same scheme is selected again after the rebuild, if it still offers
    // the new count.
    const QString chosen = mPalette->currentData().toString();
    mPalette->clear();
    mPalette->setProperty("classes", count);
    // Outside the accepted class range only a placeholder explaining the need is listed, and the
    // palette controls are disabled.
    const bool usable = count >= kMinClasses && count <= kMaxClasses;
    mPalette->addItem(usable ? QStringLiteral("-- Select Color Palette --")
                             : QStringLiteral("-- 2 to 9 ranges needed --"));
    mPalette->setEnabled(usable);
    mReversePalette->setEnabled(usable);
    if (!usable)
        return;
    // Holds the kind of the previous palette; an empty optional differs from every kind, so a
    // separator starts the first group and each change of kind.
    std::optional<PaletteKind> kind;
    for (const BrewerPalette &palette : brewerPalettes()) {
        const QList<TColor> colors = brewerColors(palette.name, count);
        // Schemes that cannot give exactly this many colours are left out.
        if (colors.isEmpty())
            continue;
        if (kind != palette.kind) {
            mPalette->insertSeparator(mPalette->count());
            kind = palette.kind;
        }
        QString text = paletteKindText(palette.kind) + QStringLiteral(": ") + palette.name;
        if (brewerColorBlindSafety(palette.name, count) == ColorBlindSafety::Safe)
            text += QStringLiteral(" (color-blind safe)");
        // The item's data is the scheme name, which applyPalette and findData use.
        mPalette->addItem(paletteStrip(colors), text, palette.name);
    }
    // Matches the width of paletteStrip: five colours give a 60 x 12 icon.
    mPalette->setIconSize(QSize(12 * count, 12));
    const int index = mPalette->findData(chosen);
    // A scheme that is no longer listed (-1) falls back to the placeholder at index 0.
    mPalette->setCurrentIndex(index > 0 ? index : 0);
}

// Every edit runs through here: the dialog is redrawn first, then the preview callback, if any,
// gets both lists, and previewed() then reports true.
void TfrmHeatMapDiscrete::changed()
{
    refresh();
    if (mPreview) {
        mPreview(mLimits, mColors);
        mPreviewed = true;
    }
}

// Rebuilds both lists from mLimits and mColors with their signals blocked, so clearing them does
// not run the row handlers halfway through. Previous rows come back when still in range; a row of
// -1 passes the check and leaves the list without a current row.
void TfrmHeatMapDiscrete::refresh()
{
    const int rangeRow = mRangeList->currentRow();
    const int colorRow = mColorList->currentRow();
    {
        const QSignalBlocker blockRanges(mRangeList);
        const QSignalBlocker blockColors(mColorList);
        mRangeList->clear();
        mRangeList->addItems(mLimits);
        mColorList->clear();
        for (int i = 0; i < mColors.size(); ++i) {
            auto *item = new QListWidgetItem(swatch(QColor(mColors[i].trimmed())),
                                             rangeRowText(mLimits, i), mColorList);
            // Only the height matters for the size hint; the width of 0 lets the list stretch the
            // row.
            item->setSizeHint(QSize(0, kColorRowHeight));
        }
        if (rangeRow < mLimits.size())
            mRangeList->setCurrentRow(rangeRow);
        if (colorRow < mColors.size())
            mColorList->setCurrentRow(colorRow);
    }
    mGenerate->setEnabled(!mColors.isEmpty());
    // A legend needs one colour per band: e.g. four limits and five colours.
    mLegend->setEnabled(!mLimits.isEmpty() && mColors.size() == mLimits.size() + 1);
    fillPalettes();
    mColorVision->setColors(mColors);
    // Called directly because the blocked signals did not report the row restored above.
    selectColorRow(mColorList->currentRow());
}
