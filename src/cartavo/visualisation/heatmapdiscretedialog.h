// SPDX-License-Identifier: GPL-3.0-or-later
// "Heat Map Setting - Discrete Range Color": the range limits and one colour per band, with
// suggested classes from the map's heat values, ColorBrewer palettes, and a map legend of the
// ranges. Edits its own lists; the heat map dialog takes them after OK.
#pragma once

#include <QDialog>

#include <functional>

class ColorButton;
class ColorVisionPreview;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// "Heat Map Setting - Discrete Range Limit": one or more limits, comma-separated.
class TfrmHeatMapDiscreteInput : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmHeatMapDiscreteInput(QWidget *parent = nullptr);

    // The limits typed, trimmed; valid after OK.
    QStringList limits() const { return mLimits; }

    void accept() override;

private:
    QLineEdit *mValue;
    QStringList mLimits;
};

class TfrmHeatMapDiscrete : public QDialog
{
    Q_OBJECT

public:
    TfrmHeatMapDiscrete(const QStringList &limits, const QStringList &colors,
                        const QList<double> &heatValues, QWidget *parent = nullptr);

    QStringList limits() const { return mLimits; }
    QStringList colors() const { return mColors; }
    bool addLegend() const;
    void setAddLegend(bool add);

    // Receives the lists after every change, for the map to show them at once.
    void setPreview(std::function<void(const QStringList &, const QStringList &)> preview)
    {
        mPreview = std::move(preview);
    }
    bool previewed() const { return mPreviewed; }
    // Whether the map shows the heat map at all (otherwise a note says why nothing changes).
    void setPreviewShown(bool shown);

    // The buttons' actions, also for scripts and tests.
    void addLimits(const QStringList &limits);
    void deleteSelectedLimit();
    void moveSelectedColor(int by);
    void setSelectedColor(const QColor &color);
    void generateGradient();
    void suggestClasses();
    void applyPalette();
    // Puts the named ColorBrewer scheme in the colours' place.
    void applyScheme(const QString &scheme);

private:
    void changed();
    void refresh();
    void selectColorRow(int row);
    void fillPalettes();
    void openAddInput();

    QStringList mLimits;
    QStringList mColors;
    QList<double> mHeatValues;
    std::function<void(const QStringList &, const QStringList &)> mPreview;
    bool mPreviewed = false;

    QListWidget *mRangeList;
    QPushButton *mAdd;
    QPushButton *mDelete;
    QListWidget *mColorList;
    QPushButton *mMoveUp;
    QPushButton *mMoveDown;
    ColorButton *mCurrentColor;
    ColorButton *mStartColor;
    ColorButton *mEndColor;
    QPushButton *mGenerate;
    QComboBox *mMethod;
    QSpinBox *mClasses;
    QPushButton *mSuggest;
    QLabel *mValuesNote;
    QComboBox *mPalette;
    QCheckBox *mReversePalette;
    ColorVisionPreview *mColorVision;
    QCheckBox *mLegend;
    QLabel *mPreviewNote;
};
