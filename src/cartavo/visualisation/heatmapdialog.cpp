// SPDX-License-Identifier: GPL-3.0-or-later
#include "heatmapdialog.h"

#include "heatmapdiscretedialog.h"
#include "widgets/formkit.h"

#include "visualisation/discreteranges.h"
#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

GradientStrip::GradientStrip(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(120, 18);
}

// Stores both ends and schedules a repaint; nothing else is derived from them.
void GradientStrip::setColors(const QColor &start, const QColor &end)
{
    mStart = start;
    mEnd = end;
    update();
}

void GradientStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Both y coordinates are 0, so the colour only changes along x, from the start colour at the
    // left edge to the end colour at the right.
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, mStart);
    gradient.setColorAt(1, mEnd);
    painter.fillRect(rect(), gradient);
    painter.setPen(palette().color(QPalette::Mid));
    // Shrinking the rectangle by one pixel keeps the outline inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The discrete sample: the bands of the stored colours from low to high, or a made-up
// example while there are none.
class RangeSample : public QWidget
{
public:
    explicit RangeSample(QWidget *parent) : QWidget(parent) { setFixedSize(150, 40); }

    void setColors(const QStringList &colors)
    {
        mColors = colors;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStringList colors = mColors;
        // With no stored colours five bands from light grey to dark red are painted and labelled
        // "Sample", which also keeps the band width below from dividing by zero.
        const bool example = colors.isEmpty();
        if (example)
            colors = gradientColors(rgbColor(0xC0, 0xC0, 0xC0), rgbColor(0x80, 0, 0), 5);
        // Each band is the width divided by the count, so 150 pixels and 5 colours give 30 pixel
        // bands at x 0, 30, 60, 90 and 120. Texts are trimmed so spaces around an entry do not
        // make the colour invalid.
        const QRectF band(0, 0, double(width()) / colors.size(), height());
        for (int i = 0; i < colors.size(); ++i)
            painter.fillRect(band.translated(i * band.width(), 0), QColor(colors[i].trimmed()));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (example) {
            painter.setPen(Qt::white);
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Sample"));
        }
    }

private:
    QStringList mColors;
};

namespace {

// A colour button with its caption on the left, as one row of a grid.
void addColorRow(QGridLayout *grid, int row, const QString &caption, ColorButton *button)
{
    // The label goes on the button's parent and is its buddy, so the label's mnemonic gives the
    // button focus.
    auto *label = new QLabel(caption, button->parentWidget());
    label->setBuddy(button);
    grid->addWidget(label, row, 0);
    grid->addWidget(button, row, 1, Qt::AlignLeft);
}

} // namespace

TfrmHeatMap::TfrmHeatMap(const TcvHeatMap &heatMap, const QList<double> &heatValues,
                         QWidget *parent)
    : QDialog(parent)
    , mHeatMap(heatMap)
    , mHeatValues(heatValues)
{
    setObjectName(QStringLiteral("frmHeatMap"));
    setWindowTitle(QStringLiteral("Heat Map"));

    auto *onOffBox = new QGroupBox(QStringLiteral("Heat Map"), this);
    // onOffButtons returns a pair of buttons, unpacked into mOn and mOff.
    std::tie(mOn, mOff) = FormKit::onOffButtons(onOffBox);
    auto *onOffLayout = new QHBoxLayout(onOffBox);
    onOffLayout->addWidget(mOn);
    onOffLayout->addWidget(mOff);
    onOffLayout->addStretch();

    auto *typeBox = new QGroupBox(QStringLiteral("Heat Map Type"), this);
    mContinuous = new QRadioButton(QStringLiteral("&Continuous Color"), typeBox);
    mContinuous->setObjectName(QStringLiteral("rbContinuousType"));
    mDiscrete = new QRadioButton(QStringLiteral("&Discrete Range Color"), typeBox);
    mDiscrete->setObjectName(QStringLiteral("rbDiscreteType"));
    auto *typeLayout = new QHBoxLayout(typeBox);
    typeLayout->addWidget(mContinuous);
    typeLayout->addWidget(mDiscrete);
    typeLayout->addStretch();

    auto *continuousBox = new QGroupBox(QStringLiteral("Continuous Color"), this);
    mGradient = new GradientStrip(continuousBox);
    mGradient->setObjectName(QStringLiteral("ghColorGradient"));
    mStartColor = FormKit::paletteColorButton(QStringLiteral("cpbStartColor"), continuousBox);
    mEndColor = FormKit::paletteColorButton(QStringLiteral("cpbEndColor"), continuousBox);
    mContinuousHighlight =
        FormKit::paletteColorButton(QStringLiteral("cpbContinuousHighlight"), continuousBox);
    auto *strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("Min"), continuousBox));
    strip->addWidget(mGradient, 1);
    strip->addWidget(new QLabel(QStringLiteral("Max"), continuousBox));
    auto *continuousColors = new QGridLayout;
    addColorRow(continuousColors, 0, QStringLiteral("Start Color"), mStartColor);
    addColorRow(continuousColors, 1, QStringLiteral("End Color"), mEndColor);
    addColorRow(continuousColors, 2, QStringLiteral("Highlight Color"), mContinuousHighlight);
    continuousColors->setColumnStretch(1, 1);
    auto *continuousLayout = new QVBoxLayout(continuousBox);
    continuousLayout->addLayout(strip);
    continuousLayout->addLayout(continuousColors);

    auto *discreteBox = new QGroupBox(QStringLiteral("Discrete Range Color"), this);
    mDiscreteSample = new RangeSample(discreteBox);
    mDiscreteSample->setObjectName(QStringLiteral("imgDiscrete"));
    mRangeSetting = new QPushButton(QStringLiteral("Range and Color Setting..."), discreteBox);
    mRangeSetting->setObjectName(QStringLiteral("bbDiscreteTypeSetting"));
    mDiscreteHighlight =
        FormKit::paletteColorButton(QStringLiteral("cpbDiscreteHighlight"), discreteBox);
    auto *discreteColors = new QGridLayout;
    addColorRow(discreteColors, 0, QStringLiteral("Highlight Color"), mDiscreteHighlight);
    discreteColors->setColumnStretch(1, 1);
    auto *discreteLayout = new QGridLayout(discreteBox);
    discreteLayout->addWidget(mDiscreteSample, 0, 0, 2, 1, Qt::AlignTop);
    discreteLayout->addWidget(mRangeSetting, 0, 1);
    discreteLayout->addLayout(discreteColors, 1, 1);
    discreteLayout->setColumnStretch(1, 1);

    auto *buttons = FormKit::okCancelButtons(this);

    auto *top = new QHBoxLayout;
    top->addWidget(onOffBox);
    top->addWidget(typeBox, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(continuousBox);
    layout->addWidget(discreteBox);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Every control writes straight into the copy mHeatMap and then calls changed, which redraws
    // the dialog from the copy and hands it to the preview.
    connect(mOn, &QToolButton::clicked, this, [this] {
        mHeatMap.enable = true;
        changed();
    });
    connect(mOff, &QToolButton::clicked, this, [this] {
        mHeatMap.enable = false;
        changed();
    });
    // One handler serves both radios and reads only the continuous button, so the type becomes
    // "continuous" or "discrete" whichever was clicked.
    const auto typeClicked = [this] {
        mHeatMap.heattype =
            mContinuous->isChecked() ? QStringLiteral("continuous") : QStringLiteral("discrete");
        changed();
    };
    connect(mContinuous, &QRadioButton::clicked, this, typeClicked);
    connect(mDiscrete, &QRadioButton::clicked, this, typeClicked);
    // Pairs each colour button with the field it edits; the lambda keeps a pointer into mHeatMap,
    // a member that lives as long as the dialog and its connections.
    const std::pair<ColorButton *, TColor *> colors[] = {
        {mStartColor, &mHeatMap.continuous.startcolor},
        {mEndColor, &mHeatMap.continuous.endcolor},
        {mContinuousHighlight, &mHeatMap.continuous.highlightcolor},
        {mDiscreteHighlight, &mHeatMap.discrete.highlightcolor},
    };
    for (const auto &[button, field] : colors) {
        connect(button, &ColorButton::colorChosen, this, [this, field](const QColor &color) {
            *field = toTColor(color);
            changed();
        });
    }
    connect(mRangeSetting, &QPushButton::clicked, this, &TfrmHeatMap::editRanges);
    // Fills the controls from the initial copy without calling the preview, which is not set yet
    // anyway.
    refresh();
}

void TfrmHeatMap::refresh()
{
    // Any heattype other than "continuous" disables the continuous colour buttons and enables the
    // range button and discrete highlight.
    const bool continuous = mHeatMap.heattype == QLatin1String("continuous");
    mOn->setChecked(mHeatMap.enable);
    mOff->setChecked(!mHeatMap.enable);
    mContinuous->setChecked(continuous);
    mDiscrete->setChecked(mHeatMap.heattype == QLatin1String("discrete"));
    for (QWidget *control : {static_cast<QWidget *>(mStartColor), static_cast<QWidget *>(mEndColor),
                             static_cast<QWidget *>(mContinuousHighlight)})
        control->setEnabled(continuous);
    mRangeSetting->setEnabled(!continuous);
    mDiscreteHighlight->setEnabled(!continuous);
    mStartColor->setColor(toQColor(mHeatMap.continuous.startcolor));
    mEndColor->setColor(toQColor(mHeatMap.continuous.endcolor));
    mContinuousHighlight->setColor(toQColor(mHeatMap.continuous.highlightcolor));
    mDiscreteHighlight->setColor(toQColor(mHeatMap.discrete.highlightcolor));
    // The gradient takes its ends back from the buttons just set, so it always matches them.
    mGradient->setColors(mStartColor->color(), mEndColor->color());
    // colorset is a comma list; an empty one gives the sample's made-up example.
    mDiscreteSample->setColors(splitRangeList(mHeatMap.discrete.colorset));
}

void TfrmHeatMap::changed()
{
    // The dialog is refreshed first, then the preview gets the copy; with no callback set only the
    // dialog changes.
    refresh();
    if (mPreview)
        mPreview(mHeatMap);
}

void TfrmHeatMap::editRanges()
{
    // The editor gets the stored ranges and colours as split lists plus the region values it
    // suggests classes from.
    TfrmHeatMapDiscrete editor(splitRangeList(mHeatMap.discrete.rangeset),
                               splitRangeList(mHeatMap.discrete.colorset), mHeatValues, this);
    editor.setAddLegend(mAddRangeLegend);
    // The editor shows its preview only while the heat map is on.
    editor.setPreviewShown(mHeatMap.enable);
    if (mPreview) {
        // The editor's live changes go out on a temporary copy with its limits and colours joined
        // by commas, so mHeatMap itself is untouched until the editor's OK.
        editor.setPreview([this](const QStringList &limits, const QStringList &colors) {
            TcvHeatMap shown = mHeatMap;
            shown.discrete.rangeset = limits.join(QLatin1Char(','));
            shown.discrete.colorset = colors.join(QLatin1Char(','));
            mPreview(shown);
        });
    }
    if (editor.exec() != QDialog::Accepted) {
        // After a cancel, the stored copy is sent again if the editor previewed anything, so the
        // map drops the editor's unsaved ranges.
        if (mPreview && editor.previewed())
            mPreview(mHeatMap);
        return;
    }
    // On OK the lists are joined back with commas and the legend choice is kept; changed then
    // updates the sample and previews the result.
    mHeatMap.discrete.rangeset = editor.limits().join(QLatin1Char(','));
    mHeatMap.discrete.colorset = editor.colors().join(QLatin1Char(','));
    mAddRangeLegend = editor.addLegend();
    changed();
}
