// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorvisionpreview.h"

#include "visualisation/colorvision.h"
#include "widgets/colorchooser.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// The visions in row order; setColors relies on mStrips[i] showing kVisions[i], because the
// constructor fills mStrips by looping over this same array.
constexpr ColorVision kVisions[] = {ColorVision::Normal, ColorVision::Protanopia,
                                    ColorVision::Deuteranopia, ColorVision::Tritanopia};
// Side of one colour square in a strip, in device-independent pixels.
constexpr int kCell = 14;

// Draws one square per colour side by side, each passed through simulateColorVision for the given
// vision. The pixmap is allocated at scale times its logical size and tagged with that ratio, so 5
// colours at scale 2 give a 140 by 28 pixel image shown as 70 by 14.
QPixmap strip(const QList<TColor> &colors, ColorVision vision, qreal scale)
{
    QPixmap pixmap(QSize(kCell * int(colors.size()), kCell) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (int i = 0; i < colors.size(); ++i)
        painter.fillRect(kCell * i, 0, kCell, kCell,
                         toQColor(simulateColorVision(colors[i], vision)));
    return pixmap;
}

// Spaces around each text are ignored, but a single unreadable text makes the whole result empty,
// so the strips are cleared rather than showing part of a palette.
QList<TColor> parsed(const QStringList &texts)
{
    QList<TColor> colors;
    for (const QString &text : texts) {
        const QColor color(text.trimmed());
        if (!color.isValid())
            return {};
        colors.append(toTColor(color));
    }
    return colors;
}

} // namespace

ColorVisionPreview::ColorVisionPreview(QWidget *parent) : QGroupBox(tr("Color Vision:"), parent)
{
    setObjectName(QStringLiteral("gbColorVision"));
    auto *grid = new QGridLayout(this);
    int row = 0;
    for (ColorVision vision : kVisions) {
        auto *name = new QLabel(colorVisionName(vision), this);
        auto *picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("lbVision%1").arg(row));
        picture->setAccessibleName(colorVisionName(vision));
        grid->addWidget(name, row, 0);
        grid->addWidget(picture, row, 1);
        mStrips.append(picture);
        ++row;
    }
    mWarning = new QLabel(this);
    mWarning->setObjectName(QStringLiteral("lbColorVisionWarning"));
    mWarning->setWordWrap(true);
    mWarning->hide();
    mUseSafe = new QPushButton(tr("Use a Color-Blind Safe Palette"), this);
    mUseSafe->setObjectName(QStringLiteral("bbColorBlindSafe"));
    mUseSafe->hide();
    grid->addWidget(mWarning, row++, 0, 1, 2);
    grid->addWidget(mUseSafe, row, 0, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    // Emits the scheme stored by the last setColors; the button is only visible while that scheme
    // is non-empty.
    connect(mUseSafe, &QPushButton::clicked, this, [this] { emit safePaletteChosen(mSafeScheme); });
}

void ColorVisionPreview::setColors(const QStringList &texts)
{
    const QList<TColor> colors = parsed(texts);
    const qreal scale = devicePixelRatioF();
    for (int i = 0; i < mStrips.size(); ++i)
        mStrips[i]->setPixmap(colors.isEmpty() ? QPixmap() : strip(colors, kVisions[i], scale));

    const QList<ClassClash> clashes = indistinguishableNeighbours(colors);
    // A safe scheme is looked up only when some neighbouring pair clashes, sized to the number of
    // classes; otherwise mSafeScheme is emptied, which hides the button below.
    mSafeScheme = clashes.isEmpty() ? QString() : colorBlindSafeScheme(int(colors.size()));
    if (clashes.isEmpty()) {
        mWarning->clear();
    } else {
        // The pair that runs together most, for the reader it troubles.
        const ClassClash worst = *std::min_element(
            clashes.begin(), clashes.end(),
            [](const ClassClash &a, const ClassClash &b) { return a.difference < b.difference; });
        // worst.first is a zero-based class index and the message counts ranges from 1, so a clash
        // between classes 2 and 3 reads "Ranges 3 and 4".
        const int first = worst.first + 1;
        QString text = worst.vision == ColorVision::Normal
                           ? tr("Ranges %1 and %2 look alike.").arg(first).arg(first + 1)
                           : tr("Ranges %1 and %2 look alike to readers with %3.")
                                 .arg(first)
                                 .arg(first + 1)
                                 .arg(colorVisionName(worst.vision).toLower());
        // The total is added only for more than one clash; %n picks Qt's plural form for the
        // count.
        if (clashes.size() > 1)
            text += QLatin1Char(' ') + tr("%n pair(s) in all.", nullptr, int(clashes.size()));
        mWarning->setText(text);
    }
    mWarning->setVisible(!clashes.isEmpty());
    // The button follows the scheme rather than the clash list, so if colorBlindSafeScheme returns
    // empty for this class count the warning shows without the button.
    mUseSafe->setVisible(!mSafeScheme.isEmpty());
    mUseSafe->setToolTip(
        tr("The ColorBrewer scheme %1 keeps its ranges apart for every reader").arg(mSafeScheme));
}

// Empty when the last setColors found no clash, since that branch clears the label.
QString ColorVisionPreview::warning() const
{
    return mWarning->text();
}
