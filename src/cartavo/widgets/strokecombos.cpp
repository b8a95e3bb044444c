// SPDX-License-Identifier: GPL-3.0-or-later
#include "strokecombos.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// Width of every entry's picture; the list adds 4 pixels of margin on each side, and the style
// adds the face's frame.
constexpr int kPictureWidth = 170;

// Draws the combo's entries with the combo's own picture.
class PictureDelegate : public QStyledItemDelegate
{
public:
    // The combo is the delegate's QObject parent, so the delegate is deleted with it and mCombo
    // stays valid for the delegate's whole life.
    explicit PictureDelegate(PictureComboBox *combo) : QStyledItemDelegate(combo), mCombo(combo) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The style draws the entry's background and selection with the text removed, so only the
        // picture shows, drawn in the highlighted text colour when selected.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter,
                                            option.widget);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor pen =
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // save and restore keep drawEntry's pen, brush and transforms from reaching the next
        // entry.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        mCombo->drawEntry(*painter, option.rect.adjusted(4, 0, -4, 0), index.row(), pen);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize text = QStyledItemDelegate::sizeHint(option, index);
        // At least 18 pixels high, whatever the font.
        return {kPictureWidth + 8, std::max(text.height(), 18)};
    }

private:
    PictureComboBox *mCombo;
};

} // namespace

PictureComboBox::PictureComboBox(QWidget *parent) : QComboBox(parent)
{
    // drawEntry is only called while painting, after construction, so the subclass's version is
    // the one that runs.
    setItemDelegate(new PictureDelegate(this));
}

QSize PictureComboBox::sizeHint() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize content(kPictureWidth, std::max(fontMetrics().height(), 16));
    // The style adds the frame and arrow around a 170-pixel picture field at least 16 pixels high.
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, this);
}

void PictureComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws frame, button and arrow but no text or icon; the picture then fills the edit
    // field. An empty combo (index -1) shows only the frame.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor pen =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    drawEntry(painter, field.adjusted(2, 0, -2, 0), currentIndex(), pen);
}

StrokeWidthCombo::StrokeWidthCombo(QWidget *parent) : PictureComboBox(parent)
{
    // Row i is width i + 1, so drawEntry takes the width from the row, not the text.
    for (int width = 1; width <= 10; ++width)
        addItem(QString::number(width));
}

void StrokeWidthCombo::drawEntry(QPainter &painter, const QRect &rect, int index,
                                 const QColor &color) const
{
    painter.setPen(color);
    painter.drawText(rect.adjusted(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, itemText(index));
    // Row 4 is width 5: a 5-pixel bar from center - 2, starting 20 pixels in after the number and
    // stopping at 160 or at the rect's right edge.
    const int height = index + 1;
    const int right = std::min(rect.left() + 160, rect.right());
    painter.fillRect(
        QRect(rect.left() + 20, rect.center().y() - height / 2, right - rect.left() - 20, height),
        color);
}

DashArrayCombo::DashArrayCombo(QWidget *parent) : PictureComboBox(parent)
{
    for (const char *dash : {"none", "2,2", "4,4", "8,8", "16,16"})
        addItem(QLatin1String(dash));
}

void DashArrayCombo::drawEntry(QPainter &painter, const QRect &rect, int index,
                               const QColor &color) const
{
    const int y = rect.center().y();
    const int left = rect.left();
    const int length = std::min(160, rect.width());
    // Row 0, "none", is a solid 150-pixel line.
    if (index == 0) {
        painter.fillRect(QRect(left, y - 1, std::min(150, length), 2), color);
        return;
    }
    // "8,8" gives dashes at 0, 16, 32 and so on, each 8 wide, with the last one cut at length; a
    // dash of 0 draws nothing.
    const int dash = itemText(index).section(QLatin1Char(','), 0, 0).toInt();
    const int gap = itemText(index).section(QLatin1Char(','), 1, 1).toInt();
    for (int x = 0; x < length && dash > 0; x += dash + gap)
        painter.fillRect(QRect(left + x, y - 1, std::min(dash, length - x), 2), color);
}

ArrowCombo::ArrowCombo(End end, QWidget *parent) : PictureComboBox(parent), mEnd(end)
{
    for (const char *symbol : {"none", "filltri", "twoline", "dots"})
        addItem(QLatin1String(symbol));
}

void ArrowCombo::drawEntry(QPainter &painter, const QRect &rect, int index,
                           const QColor &color) const
{
    // The symbol sits at the line's end: the right for the end, mirrored to the left for
    // the start.
    const int y = rect.center().y();
    const int length = std::min(120, rect.width());
    painter.save();
    // For Start, x is mirrored about the picture, becoming left + length - x, so the tip at length
    // - 2 lands 2 pixels from the left.
    if (mEnd == Start) {
        painter.translate(rect.left() + length, 0);
        painter.scale(-1, 1);
    } else {
        painter.translate(rect.left(), 0);
    }
    QPen pen(color, 2);
    painter.setPen(pen);
    const int tip = length - 2;
    // With the filled triangle, the line ends at tip - 8, inside the triangle whose base is at tip
    // - 10, so the fill covers its end.
    painter.drawLine(QPointF(0, y), QPointF(index == 1 ? tip - 8 : tip, y));
    // Rows follow the constructor's list: 1 filltri, 2 twoline, 3 dots; row 0 draws only the line.
    switch (index) {
    case 1: {
        QPainterPath triangle;
        triangle.moveTo(tip, y);
        triangle.lineTo(tip - 10, y - 5);
        triangle.lineTo(tip - 10, y + 5);
        triangle.closeSubpath();
        painter.fillPath(triangle, color);
        break;
    }
    case 2:
        painter.drawLine(QPointF(tip, y), QPointF(tip - 8, y - 5));
        painter.drawLine(QPointF(tip, y), QPointF(tip - 8, y + 5));
        break;
    case 3:
        painter.setBrush(color);
        painter.drawEllipse(QPointF(tip - 3, y), 3.5, 3.5);
        break;
    default:
        break;
    }
    painter.restore();
}
