// SPDX-License-Identifier: GPL-3.0-or-later
// "Bubble Chart" and "Pie Chart": the settings of the two charts drawn over the regions, each
// with a live sample picture. Each dialog edits a copy; the caller stores it after OK.
#pragma once

#include "model/visualisation.h"

#include <QDialog>

class ColorButton;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSlider;
class QToolButton;

// The parts both dialogs share: on/off, radius and opacity track bars with their hints, the
// infobox template and the sample picture.
class ChartDialog : public QDialog
{
    Q_OBJECT

public:
    // The sample picture of the current settings, as the dialog shows it.
    QString sampleSvg() const { return mSampleSvg; }

protected:
    ChartDialog(const QString &sampleTemplateFile, QWidget *parent);

    // Builds the common controls; the subclass puts its colour controls between them.
    // prefix: "Bubble" or "PieChart", for the names of the track bars and hints.
    void setUpControls(const QString &prefix, const QString &radiusCaption, int minRadius,
                       int maxRadius, int radiusTicks, const QString &opacityCaption);
    void setUpLayout(QWidget *colors, const QStringList &explanations, const QString &previewName,
                     const QString &previewCaption);
    void showValues(bool enable, int radius, double opacity, const QString &contentFormat);
    void updateHints();
    void updateSample();
    virtual QString makeSample(const QString &svgTemplate) const = 0;

    bool isFilling() const { return mFilling; }
    bool enabled() const;
    int radius() const;
    int opacityPosition() const;
    QString contentFormat() const;

    bool mFilling = false;
    QString mTemplate;
    QString mSampleSvg;
    QString mShownContent;
    QToolButton *mOn = nullptr;
    QToolButton *mOff = nullptr;
    QSlider *mRadius = nullptr;
    QLabel *mRadiusHint = nullptr;
    QSlider *mOpacity = nullptr;
    QLabel *mOpacityHint = nullptr;
    QPlainTextEdit *mContent = nullptr;
    QLabel *mPreview = nullptr; // the sample picture
    QLabel *mRadiusCaption = nullptr;
    QLabel *mOpacityCaption = nullptr;
};

class TfrmBubbleMap : public ChartDialog
{
    Q_OBJECT

public:
    // systemFolder: where "bubblesample.txt" is.
    TfrmBubbleMap(const TcvBubbleMap &bubbleMap, const QString &systemFolder,
                  QWidget *parent = nullptr);

    // The settings as OK stores them; valid after OK.
    const TcvBubbleMap &bubbleMap() const { return mBubbleMap; }

    void accept() override;

private:
    QString makeSample(const QString &svgTemplate) const override;

    TcvBubbleMap mBubbleMap;
    ColorButton *mPosColor;
    ColorButton *mNegColor;
};

class TfrmPieChart : public ChartDialog
{
    Q_OBJECT

public:
    // systemFolder: where "piesample.txt" is.
    TfrmPieChart(const TcvPieChart &pieChart, const QString &systemFolder,
                 QWidget *parent = nullptr);

    const TcvPieChart &pieChart() const { return mPieChart; }

    void accept() override;

    // The eight swatch colours as "#RRGGBB".
    QStringList sliceColors() const;
    // A swatch's click: the colour dialog on its colour.
    void chooseSliceColor(int index);

private:
    QString makeSample(const QString &svgTemplate) const override;
    void setSliceColors(const QStringList &colors);

    TcvPieChart mPieChart;
    QList<QColor> mSlices;
    QList<QToolButton *> mSwatches;
    QComboBox *mColorSet;
};
