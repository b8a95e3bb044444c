// SPDX-License-Identifier: GPL-3.0-or-later
// Drop-down lists that show what they choose: line widths as bars, dash patterns as dashed
// lines, and the arrow symbols at the ends of a line.
#pragma once

#include <QComboBox>

// A combo whose entries (and face) are drawn as pictures by drawEntry().
class PictureComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit PictureComboBox(QWidget *parent = nullptr);

    // Draws entry `index` into `rect` in the given pen colour.
    virtual void drawEntry(QPainter &painter, const QRect &rect, int index,
                           const QColor &color) const = 0;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Widths 1 to 10: the number, then a bar of that height.
class StrokeWidthCombo : public PictureComboBox
{
    Q_OBJECT

public:
    explicit StrokeWidthCombo(QWidget *parent = nullptr);
    void drawEntry(QPainter &painter, const QRect &rect, int index,
                   const QColor &color) const override;
};

// "none", "2,2", "4,4", "8,8", "16,16": a 2-pixel line with those dashes and gaps.
class DashArrayCombo : public PictureComboBox
{
    Q_OBJECT

public:
    explicit DashArrayCombo(QWidget *parent = nullptr);
    void drawEntry(QPainter &painter, const QRect &rect, int index,
                   const QColor &color) const override;
};

// "none", "filltri", "twoline", "dots" at the start (mirrored) or the end of a line.
class ArrowCombo : public PictureComboBox
{
    Q_OBJECT

public:
    enum End { Start, Finish };
    explicit ArrowCombo(End end, QWidget *parent = nullptr);
    void drawEntry(QPainter &painter, const QRect &rect, int index,
                   const QColor &color) const override;

private:
    End mEnd;
};
