// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorbutton.h"

#include "colorchooser.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QWidgetAction>

namespace {

// Six rows of eight: greys, then the pure hues in light to dark shades.
const char *const kPaletteColors[] = {
    "#000000", "#404040", "#666666", "#808080", "#A6A6A6", "#C0C0C0", "#E0E0E0", "#FFFFFF",
    "#800000", "#FF0000", "#FF8000", "#FFFF00", "#00FF00", "#00FFFF", "#0000FF", "#FF00FF",
    "#FFCCCC", "#FFE5CC", "#FFFFCC", "#CCFFCC", "#CCFFFF", "#CCE5FF", "#E5CCFF", "#FFCCE5",
    "#FF9999", "#FFCC99", "#FFFF99", "#99FF99", "#99FFFF", "#6C98CE", "#CC99FF", "#FF99CC",
    "#CC3333", "#CC6633", "#999933", "#339933", "#339999", "#1D508D", "#663399", "#993366",
    "#660000", "#663300", "#666600", "#006600", "#006666", "#000066", "#330066", "#660033",
};

} // namespace

ColorButton::ColorButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(false);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &ColorButton::openDialog);
}

// An equal colour is ignored; this method never emits colorChosen, so callers can load a colour
// without it counting as the user's choice.
void ColorButton::setColor(const QColor &color)
{
    if (mColor == color)
        return;
    mColor = color;
    setToolTip(color.name().toUpper());
    update();
}

// Adds or removes the drop-down palette, and does nothing when it is already in the requested
// state; with the menu, the main button opens the dialog and the arrow opens the palette.
void ColorButton::setPaletteEnabled(bool enabled)
{
    if (enabled && !menu()) {
        setMenu(makePalette());
        setPopupMode(QToolButton::MenuButtonPopup);
    } else if (!enabled && menu()) {
        // deleteLater, not delete, as the menu may still be handling an event when this is called.
        menu()->deleteLater();
        setMenu(nullptr);
        setPopupMode(QToolButton::DelayedPopup);
    }
}

QSize ColorButton::sizeHint() const
{
    // h is the font height plus 10: for a font height of 14, h = 24, giving 48 x 24 without a menu
    // and 72 x 24 with one.
    const int h = fontMetrics().height() + 10;
    return {menu() ? 3 * h : 2 * h, h};
}

void ColorButton::openDialog()
{
    // A cancelled dialog gives no colour and leaves the button unchanged.
    if (auto color = chooseColor(this, mColor, mDialogTitle))
        choose(*color);
}

// The only path that emits colorChosen, used by the dialog and by every palette swatch.
void ColorButton::choose(const QColor &color)
{
    setColor(color);
    emit colorChosen(color);
}

// Lays the 48 colours out eight per row: index 13 goes to row 1, column 5. "More Colors..." below
// the grid opens the full dialog.
QMenu *ColorButton::makePalette()
{
    auto *palette = new QMenu(this);
    auto *grid = new QWidget(palette);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    int index = 0;
    for (const char *name : kPaletteColors) {
        const QColor color = QColor::fromString(QLatin1String(name));
        auto *swatch = new QToolButton(grid);
        swatch->setFixedSize(18, 18);
        swatch->setToolTip(color.name().toUpper());
        swatch->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid #888}"
                                             "QToolButton:hover{border:2px solid #000}")
                                  .arg(color.name()));
        connect(swatch, &QToolButton::clicked, this, [this, palette, color] {
            // The menu closes before the choice is reported.
            palette->close();
            choose(color);
        });
        layout->addWidget(swatch, index / 8, index % 8);
        ++index;
    }
    auto *gridAction = new QWidgetAction(palette);
    gridAction->setDefaultWidget(grid);
    palette->addAction(gridAction);
    palette->addSeparator();
    palette->addAction(tr("More Colors..."), this, &ColorButton::openDialog);
    return palette;
}

// The colour fills the button face, framed like a drop-down field.
void ColorButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The face is inset 4 pixels and, with a menu, also loses the width of the menu arrow.
    QRect face = rect().adjusted(4, 4, -4, -4);
    if (menu())
        face.setRight(face.right() -
                      style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this));
    QPainter painter(this);
    painter.setPen(isEnabled() ? QColor(0x55, 0x55, 0x55) : QColor(0xAA, 0xAA, 0xAA));
    // When disabled, the frame is lighter grey and the colour is drawn lightened.
    painter.setBrush(isEnabled() ? mColor : mColor.lighter(140));
    // Drawing one pixel smaller keeps the frame's right and bottom edges inside the face.
    painter.drawRect(face.adjusted(0, 0, -1, -1));
}
