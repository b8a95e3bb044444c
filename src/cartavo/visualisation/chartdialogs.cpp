// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartdialogs.h"

#include "widgets/formkit.h"

#include "visualisation/samplepictures.h"
#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace {

// Eight colours, one per pie slice, applied by "Color Set 1" and also used to fill in missing or
// invalid stored slice colours.
const QString kColorSet1 =
    QStringLiteral("#B75348,#F18741,#EEB711,#EED811,#9BB33C,#609E50,#4079BF,#6258B8");
const QString kColorSet2 =
    QStringLiteral("#3366FF,#DC3912,#FF9900,#109618,#990099,#0099C6,#DD4477,#66AA00");
const QString kTitleExplanation =
    QStringLiteral("__TITLE__ : Represent the region's title/abbreviation");

// A horizontal slider over from to to with ticks below every ticks steps; the minimum width keeps
// short ranges usable.
QSlider *trackBar(const QString &name, int from, int to, int ticks, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(from, to);
    slider->setTickInterval(ticks);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMinimumWidth(200);
    return slider;
}

} // namespace

ChartDialog::ChartDialog(const QString &sampleTemplateFile, QWidget *parent) : QDialog(parent)
{
    // A missing template leaves the sample empty; the settings still work.
    QFile file(sampleTemplateFile);
    // The whole file is read as UTF-8; an unreadable file leaves mTemplate empty, which
    // updateSample treats as no sample.
    if (file.open(QIODevice::ReadOnly))
        mTemplate = QString::fromUtf8(file.readAll());
}

// Must run before setUpLayout, which places these controls, and before showValues, which fills
// them; prefix only shapes object names.
void ChartDialog::setUpControls(const QString &prefix, const QString &radiusCaption, int minRadius,
                                int maxRadius, int radiusTicks, const QString &opacityCaption)
{
    std::tie(mOn, mOff) = FormKit::onOffButtons(this);
    mRadiusCaption = new QLabel(radiusCaption, this);
    mRadius = trackBar(QStringLiteral("trackbar%1Radius").arg(prefix), minRadius, maxRadius,
                       radiusTicks, this);
    mRadiusHint = new QLabel(this);
    mRadiusHint->setObjectName(QStringLiteral("lb%1RadiusHint").arg(prefix));
    mOpacityCaption = new QLabel(opacityCaption, this);
    mOpacity = trackBar(QStringLiteral("trackbar%1Opacity").arg(prefix), 1, 100, 10, this);
    mOpacityHint = new QLabel(this);
    mOpacityHint->setObjectName(QStringLiteral("lb%1OpacityHint").arg(prefix));
    mContent = new QPlainTextEdit(this);
    mContent->setObjectName(QStringLiteral("richeditContentFormat"));
    mContent->setMinimumHeight(90);
    mPreview = new QLabel(this);
    mPreview->setFixedSize(160, 160);

    // Slider changes refresh hints and sample, except while values are being filled in by code.
    const auto changed = [this] {
        if (mFilling)
            return;
        updateHints();
        updateSample();
    };
    connect(mRadius, &QSlider::valueChanged, this, changed);
    connect(mOpacity, &QSlider::valueChanged, this, changed);
}

// The subclass's colour widget goes between the radius and opacity rows; each explanation becomes
// a line under the content editor.
void ChartDialog::setUpLayout(QWidget *colors, const QStringList &explanations,
                              const QString &previewName, const QString &previewCaption)
{
    mPreview->setObjectName(previewName);
    mPreview->setToolTip(previewCaption);

    auto *settings = new QGridLayout;
    int row = 0;
    auto *onOff = new QHBoxLayout;
    onOff->addWidget(mOn);
    onOff->addWidget(mOff);
    onOff->addStretch();
    settings->addLayout(onOff, row++, 0, 1, 2);
    settings->addWidget(mRadiusCaption, row++, 0, 1, 2);
    settings->addWidget(mRadius, row, 0);
    settings->addWidget(mRadiusHint, row++, 1);
    settings->addWidget(colors, row++, 0, 1, 2);
    settings->addWidget(mOpacityCaption, row++, 0, 1, 2);
    settings->addWidget(mOpacity, row, 0);
    settings->addWidget(mOpacityHint, row++, 1);
    settings->setColumnStretch(0, 1);

    auto *previewBox = new QGroupBox(previewCaption, this);
    auto *previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(mPreview);

    auto *top = new QHBoxLayout;
    top->addLayout(settings, 1);
    top->addWidget(previewBox, 0, Qt::AlignTop);

    auto *contentBox = new QGroupBox(QStringLiteral("Infobox Content"), this);
    auto *contentLayout = new QVBoxLayout(contentBox);
    contentLayout->addWidget(new QLabel(QStringLiteral("(HTML Supported)"), contentBox));
    contentLayout->addWidget(mContent);
    for (const QString &text : explanations) {
        auto *label = new QLabel(text, contentBox);
        // Plain text, so the placeholder explanations are shown literally instead of as rich text.
        label->setTextFormat(Qt::PlainText);
        contentLayout->addWidget(label);
    }

    auto *buttons = FormKit::okCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(contentBox);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Fills the controls without triggering the change handler; the caller refreshes hints and sample
// afterwards.
void ChartDialog::showValues(bool enable, int radius, double opacity, const QString &contentFormat)
{
    // mFilling is set for this scope and restored to its previous value on return.
    QScopedValueRollback filling(mFilling, true);
    mOn->setChecked(enable);
    mOff->setChecked(!enable);
    // The stored opacity is a fraction and the slider a percentage: 0.55 becomes position 55.
    mOpacity->setValue(int(std::lround(opacity * 100)));
    mRadius->setValue(radius);
    // Kept so contentFormat can return the text unchanged when it was not edited.
    mShownContent = contentFormat;
    mContent->setPlainText(
        QString(contentFormat).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void ChartDialog::updateHints()
{
    // Shows the slider values, for example "( 40 pixels )" and "( 55 % )".
    mRadiusHint->setText(QStringLiteral("( %1 pixels )").arg(mRadius->value()));
    mOpacityHint->setText(QStringLiteral("( %1 % )").arg(mOpacity->value()));
}

void ChartDialog::updateSample()
{
    if (mTemplate.isEmpty())
        return;
    // Each chart type supplies makeSample, which turns the template into SVG text for the current
    // settings.
    mSampleSvg = makeSample(mTemplate);
    // Drawn at the screen's pixel density, so the sample stays sharp when scaled.
    QSvgRenderer renderer(mSampleSvg.toUtf8());
    const qreal ratio = devicePixelRatioF();
    // Sized in physical pixels: a 160 by 160 preview at ratio 2 gets 320 by 320, rendered into the
    // 160 by 160 logical rectangle.
    QPixmap picture(mPreview->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), mPreview->size()));
    painter.end();
    mPreview->setPixmap(picture);
}

bool ChartDialog::enabled() const
{
    return mOn->isChecked();
}

int ChartDialog::radius() const
{
    return mRadius->value();
}

int ChartDialog::opacityPosition() const
{
    return mOpacity->value();
}

// Example: stored "a\r\nb" is shown as "a\nb". Left alone, it returns "a\r\nb" as stored; edited
// to "a\nbc", it returns "a\r\nbc".
QString ChartDialog::contentFormat() const
{
    // The editor shows line breaks as they are typed; the stored templates break lines with
    // CR LF. An untouched template is stored exactly as it came.
    const QString shown = mContent->toPlainText();
    // Compared after the same conversion showValues applied for display.
    if (shown == QString(mShownContent).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
        return mShownContent;
    return QString(shown).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Setup order: controls, colour buttons, layout, values filled with change handling off, then one
// explicit refresh.
TfrmBubbleMap::TfrmBubbleMap(const TcvBubbleMap &bubbleMap, const QString &systemFolder,
                             QWidget *parent)
    : ChartDialog(systemFolder + QStringLiteral("bubblesample.txt"), parent)
    , mBubbleMap(bubbleMap)
{
    setObjectName(QStringLiteral("frmBubbleMap"));
    setWindowTitle(QStringLiteral("Bubble Chart"));
    setUpControls(QStringLiteral("Bubble"), QStringLiteral("Maximum Bubble Radius"), 10, 80, 10,
                  QStringLiteral("Bubble Opacity:"));
    auto *colors = new QWidget(this);
    mPosColor = FormKit::paletteColorButton(QStringLiteral("cpbPosColor"), colors);
    mNegColor = FormKit::paletteColorButton(QStringLiteral("cpbNegColor"), colors);
    auto *colorLayout = new QGridLayout(colors);
    colorLayout->setContentsMargins(0, 6, 0, 6);
    colorLayout->addWidget(new QLabel(QStringLiteral("Color (Positive Value)"), colors), 0, 0);
    colorLayout->addWidget(mPosColor, 0, 1, Qt::AlignLeft);
    colorLayout->addWidget(new QLabel(QStringLiteral("Color (Negative Value)"), colors), 1, 0);
    colorLayout->addWidget(mNegColor, 1, 1, Qt::AlignLeft);
    colorLayout->setColumnStretch(1, 1);
    setUpLayout(
        colors,
        {kTitleExplanation, QStringLiteral("__DATA__ : Represent the region's bubble chart data")},
        QStringLiteral("crmBubble"), QStringLiteral("Bubble Preview"));

    {
        // The buttons are set with mFilling on, and colorChosen is connected only afterwards, so
        // filling does not redraw the sample.
        QScopedValueRollback filling(mFilling, true);
        mPosColor->setColor(toQColor(bubbleMap.poscolor));
        mNegColor->setColor(toQColor(bubbleMap.negcolor));
    }
    showValues(bubbleMap.enable, bubbleMap.radius, bubbleMap.opacity, bubbleMap.contentformat);
    updateHints();
    updateSample();
    // The negative colour is not in the sample.
    connect(mPosColor, &ColorButton::colorChosen, this, [this] {
        updateHints();
        updateSample();
    });
}

// The sample uses the radius, the positive colour and the opacity as a slider position from 1 to
// 100.
QString TfrmBubbleMap::makeSample(const QString &svgTemplate) const
{
    return bubbleSample(svgTemplate, radius(), toTColor(mPosColor->color()), opacityPosition());
}

void TfrmBubbleMap::accept()
{
    mBubbleMap.enable = enabled();
    mBubbleMap.poscolor = toTColor(mPosColor->color());
    mBubbleMap.negcolor = toTColor(mNegColor->color());
    // Position back to a fraction: 55 becomes 0.55.
    mBubbleMap.opacity = opacityPosition() / 100.0;
    mBubbleMap.radius = radius();
    mBubbleMap.contentformat = contentFormat();
    QDialog::accept();
}

TfrmPieChart::TfrmPieChart(const TcvPieChart &pieChart, const QString &systemFolder,
                           QWidget *parent)
    : ChartDialog(systemFolder + QStringLiteral("piesample.txt"), parent)
    , mPieChart(pieChart)
{
    setObjectName(QStringLiteral("frmPieChart"));
    setWindowTitle(QStringLiteral("Pie Chart"));
    // Radius slider from 10 to 40 pixels, ticks every 4.
    setUpControls(QStringLiteral("PieChart"), QStringLiteral("Pie Chart Radius"), 10, 40, 4,
                  QStringLiteral("Pie Chart Opacity:"));
    auto *colors = new QWidget(this);
    auto *colorLayout = new QGridLayout(colors);
    colorLayout->setContentsMargins(0, 6, 0, 6);
    // Eight swatches, one per slice, each opening a colour chooser for its own index.
    for (int i = 0; i < 8; ++i) {
        auto *swatch = new QToolButton(colors);
        swatch->setObjectName(QStringLiteral("pnlItem%1Color").arg(i + 1));
        swatch->setToolTip(QStringLiteral("Item %1's Color").arg(i + 1));
        swatch->setFixedSize(30, 22);
        swatch->setCursor(Qt::PointingHandCursor);
        connect(swatch, &QToolButton::clicked, this, [this, i] { chooseSliceColor(i); });
        colorLayout->addWidget(swatch, 0, i);
        mSwatches.append(swatch);
    }
    // Item 0 is only a prompt; items 1 and 2 apply the two schemes.
    mColorSet = new QComboBox(colors);
    mColorSet->setObjectName(QStringLiteral("cboColorSet"));
    mColorSet->addItems({QStringLiteral("-- Select Color Scheme --"), QStringLiteral("Color Set 1"),
                         QStringLiteral("Color Set 2")});
    colorLayout->addWidget(mColorSet, 1, 0, 1, 8, Qt::AlignLeft);
    setUpLayout(
        colors,
        {kTitleExplanation,
         QStringLiteral("__DATA1__ to __DATA8__ : Represent the region's pie chart item's data"),
         QStringLiteral(
             "__PERCENT1__ to __PERCENT8__ : Represent the region's pie chart item's percentage")},
        QStringLiteral("crmPieChart"), QStringLiteral("Pie Chart Preview"));

    {
        QScopedValueRollback filling(mFilling, true);
        setSliceColors(pieChart.colorset.split(QLatin1Char(',')));
        // The combo is reset to the prompt, since the stored colours need not match either scheme.
        mColorSet->setCurrentIndex(0);
    }
    showValues(pieChart.enable, pieChart.radius, pieChart.opacity, pieChart.contentformat);
    updateHints();
    updateSample();
    connect(mColorSet, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Ignores changes made while filling and the prompt item.
        if (mFilling || index <= 0)
            return;
        {
            QScopedValueRollback filling(mFilling, true);
            // Index 1 applies the first scheme; any other index past 0 applies the second.
            setSliceColors((index == 1 ? kColorSet1 : kColorSet2).split(QLatin1Char(',')));
        }
        updateSample();
    });
}

// Leaves exactly eight slice colours and restyles all eight swatches.
void TfrmPieChart::setSliceColors(const QStringList &colors)
{
    // A stored set of fewer than eight colours takes the missing ones from the first scheme.
    const QStringList fallback = kColorSet1.split(QLatin1Char(','));
    mSlices.clear();
    for (int i = 0; i < 8; ++i) {
        // A missing entry and a name QColor cannot parse both give an invalid colour; spaces
        // around each entry are trimmed first.
        const QColor color(i < colors.size() ? colors[i].trimmed() : QString());
        // Example: stored "#FF0000,#00FF00" keeps those two and takes slices 3 to 8 from the first
        // scheme.
        mSlices.append(color.isValid() ? color : QColor(fallback[i]));
        // The raised frame of the colour panels, drawn over the colour.
        mSwatches[i]->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border: 2px outset %2; }")
                .arg(mSlices[i].name(), mSlices[i].lighter(130).name()));
    }
}

QStringList TfrmPieChart::sliceColors() const
{
    QStringList colors;
    for (const QColor &color : mSlices)
        colors.append(ColorToHex(toTColor(color)));
    return colors;
}

void TfrmPieChart::chooseSliceColor(int index)
{
    // Ignored while filling or for an index outside the eight slices.
    if (mFilling || index < 0 || index >= mSlices.size())
        return;
    // When the chooser returns no colour, the slices stay as they were.
    const std::optional<QColor> color = chooseColor(this, mSlices[index]);
    if (!color)
        return;
    // Rebuilds through hex strings so that setSliceColors restyles every swatch, with the new
    // colour in place.
    QStringList colors = sliceColors();
    colors[index] = ColorToHex(toTColor(*color));
    setSliceColors(colors);
    updateSample();
}

QString TfrmPieChart::makeSample(const QString &svgTemplate) const
{
    QList<TColor> colors;
    for (const QColor &color : mSlices)
        colors.append(toTColor(color));
    return pieSample(svgTemplate, radius(), colors, opacityPosition());
}

void TfrmPieChart::accept()
{
    mPieChart.enable = enabled();
    mPieChart.opacity = opacityPosition() / 100.0;
    mPieChart.radius = radius();
    // Stored as the eight hex colours joined by commas, the form setSliceColors reads back.
    mPieChart.colorset = sliceColors().join(QLatin1Char(','));
    mPieChart.contentformat = contentFormat();
    QDialog::accept();
}
