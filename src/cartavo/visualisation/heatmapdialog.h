// SPDX-License-Identifier: GPL-3.0-or-later
// "Heat Map": on or off, a continuous colour scale or discrete ranges, and their colours. The
// dialog edits a copy; the caller stores it after OK. While it is open, every change can be
// shown on the map through the preview callback.
#pragma once

#include "model/visualisation.h"

#include <QDialog>

#include <functional>

class ColorButton;
class RangeSample;
class QPushButton;
class QRadioButton;
class QToolButton;

// The strip between "Min" and "Max": the scale from the start to the end colour.
class GradientStrip : public QWidget
{
public:
    explicit GradientStrip(QWidget *parent = nullptr);
    void setColors(const QColor &start, const QColor &end);
    QColor startColor() const { return mStart; }
    QColor endColor() const { return mEnd; }
    QSize sizeHint() const override { return {220, 22}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor mStart;
    QColor mEnd;
};

class TfrmHeatMap : public QDialog
{
    Q_OBJECT

public:
    // heatValues: the regions' values, from which the range editor suggests classes.
    TfrmHeatMap(const TcvHeatMap &heatMap, const QList<double> &heatValues,
                QWidget *parent = nullptr);

    const TcvHeatMap &heatMap() const { return mHeatMap; }
    // Whether a map legend of the ranges was asked for in the range editor.
    bool addRangeLegend() const { return mAddRangeLegend; }

    // Receives the heat map as OK would store it, after every change the user makes.
    void setPreview(std::function<void(const TcvHeatMap &)> preview)
    {
        mPreview = std::move(preview);
    }

    // "Range and Color Setting...": the range editor on the copy's ranges.
    void editRanges();

private:
    void refresh();
    void changed();

    TcvHeatMap mHeatMap;
    QList<double> mHeatValues;
    bool mAddRangeLegend = false;
    std::function<void(const TcvHeatMap &)> mPreview;

    QToolButton *mOn;
    QToolButton *mOff;
    QRadioButton *mContinuous;
    QRadioButton *mDiscrete;
    GradientStrip *mGradient;
    ColorButton *mStartColor;
    ColorButton *mEndColor;
    ColorButton *mContinuousHighlight;
    RangeSample *mDiscreteSample;
    QPushButton *mRangeSetting;
    ColorButton *mDiscreteHighlight;
};
