// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of the drawn shapes: lines (paths and curves, with arrow symbols) and areas
// (polygons and rectangles, with a fill and a highlight fill). Each page serves two kinds;
// the kind names its controls (pnlMapPathStroke, pnlMapCurveStroke, ...).
#pragma once

#include "elementpage.h"

class ArrowCombo;
class ColorButton;
class DashArrayCombo;
class QSpinBox;
class StrokeWidthCombo;

// The line of every shape: colour, opacity, width and dash pattern.
struct StrokeControls
{
    ColorButton *color = nullptr;
    QSpinBox *opacity = nullptr;
    StrokeWidthCombo *width = nullptr;
    DashArrayCombo *dash = nullptr;

    template<class Style>
    void show(const Style &style) const;
    // Which field a control changes: "stroke", "strokeOpacity", "strokeWidth" or
    // "strokeDasharray".
    template<class Style>
    void read(Style &style, const QString &field) const;
};

class LineShapePage : public TypedElementPage<TcvMapPathItem>
{
    Q_OBJECT

public:
    // kind: MapPath or MapCurve.
    LineShapePage(EditorContext &context, ElementKind kind, QWidget *parent = nullptr);

protected:
    void fillElement(const TcvMapPathItem &line) override;

private:
    StrokeControls mStroke;
    ArrowCombo *mArrowStart;
    ArrowCombo *mArrowEnd;
};

class AreaShapePage : public TypedElementPage<TcvMapPolyItem>
{
    Q_OBJECT

public:
    // kind: MapPoly or MapRect.
    AreaShapePage(EditorContext &context, ElementKind kind, QWidget *parent = nullptr);

protected:
    void fillElement(const TcvMapPolyItem &area) override;

private:
    StrokeControls mStroke;
    ColorButton *mFill;
    QSpinBox *mFillOpacity;
    ColorButton *mHighlight;
    QSpinBox *mHighlightOpacity;
};

// An opacity as the pages show it: 0 to 100.
QSpinBox *opacityBox(QWidget *parent, const QString &name);
int opacityPercent(double opacity);
