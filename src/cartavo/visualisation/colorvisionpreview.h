// SPDX-License-Identifier: GPL-3.0-or-later
// The heat map's classes as readers with the common colour vision deficiencies see them, a
// warning when two neighbouring classes run together for one of them, and a button that puts
// a colour-blind safe palette in their place.
#pragma once

#include <QGroupBox>
#include <QList>

class QLabel;
class QPushButton;

class ColorVisionPreview : public QGroupBox
{
    Q_OBJECT

public:
    explicit ColorVisionPreview(QWidget *parent = nullptr);

    // The classes' colours as "#RRGGBB" texts, lowest first.
    void setColors(const QStringList &colors);

    // What the warning says now; empty when every vision tells the classes apart.
    QString warning() const;

signals:
    // The ColorBrewer scheme to use instead.
    void safePaletteChosen(const QString &scheme);

private:
    QList<QLabel *> mStrips; // one per vision, in the order of ColorVision
    QLabel *mWarning;
    QPushButton *mUseSafe;
    QString mSafeScheme;
};
