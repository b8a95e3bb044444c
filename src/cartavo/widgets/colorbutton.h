// SPDX-License-Identifier: GPL-3.0-or-later
// A colour swatch that looks like a drop-down button. A click opens the shared colour dialog;
// with a palette, the arrow offers a grid of common colours first. colorChosen() is emitted
// only for a choice of the user, never for setColor().
#pragma once

#include <QColor>
#include <QToolButton>

class ColorButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ColorButton(QWidget *parent = nullptr);

    QColor color() const { return mColor; }
    void setColor(const QColor &color);

    // Adds the drop-down grid of common colours beside the dialog.
    void setPaletteEnabled(bool enabled);
    void setDialogTitle(const QString &title) { mDialogTitle = title; }

    QSize sizeHint() const override;

signals:
    void colorChosen(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openDialog();
    void choose(const QColor &color);
    QMenu *makePalette();

    QColor mColor = Qt::white;
    QString mDialogTitle;
};
