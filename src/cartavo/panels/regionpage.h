// SPDX-License-Identifier: GPL-3.0-or-later
// The property page of the selected region: its title, colours, link, infobox, group, heat and
// bubble values and three switches. Every change is stored at once as an undo step of its
// field; typing on in one field stays one step.
#pragma once

#include "propertypage.h"

#include "model/geometry.h"

#include <QColor>

#include <functional>

class ColorButton;
class InfoboxEditor;
class LinkComboBox;
class LinkTargetComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;

class RegionPage : public PropertyPage
{
    Q_OBJECT

public:
    explicit RegionPage(EditorContext &context, QWidget *parent = nullptr);

    bool shows(const Selection &selection) const override { return selection.isRegion(); }

    // The colours a region without settings starts with: those last given to all regions.
    void setNewRegionColors(const QColor &normal, const QColor &highlight);
    // How the page asks its Yes/No questions (the main window's, so tests can answer).
    void setQuestionAsker(std::function<int(const QString &)> ask) { mAsk = std::move(ask); }

signals:
    // The user agreed to switch a feature on: its settings dialog should open.
    void heatMapRequested();
    void bubbleMapRequested();
    // The picture beside the group id was clicked: explain group highlighting.
    void groupHintRequested();

protected:
    void fill() override;
    void documentChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeFieldsColumn();
    QWidget *makeValuesColumn();
    QWidget *makeInfoboxColumn();

    int regionId() const;
    // What the page shows for a region: its settings, or what a new entry for it would hold
    // (without taking the demo values from the generator yet).
    TcvGeometryItem shownSettings(int regionId) const;
    // Reads the controls into the region's settings and pushes them as one undo step.
    void store(const QString &field);
    void stepGroup(int step);
    void updateHeatValueState();
    // Entering a field whose feature is off offers to switch it on.
    void offerFeature(QObject *field);

    QColor mNewNormal{0x6C, 0x98, 0xCE};
    QColor mNewHighlight{0x1D, 0x50, 0x8D};
    std::function<int(const QString &)> mAsk;
    // Counts the times the focus moved: a typing run in one field ends when it leaves.
    int mTypingRun = 0;

    QLabel *mName = nullptr;
    QLineEdit *mTitle = nullptr;
    ColorButton *mNormal = nullptr;
    ColorButton *mHighlight = nullptr;
    LinkComboBox *mLink = nullptr;
    LinkTargetComboBox *mLinkTarget = nullptr;
    InfoboxEditor *mInfobox = nullptr;
    QLineEdit *mGroup = nullptr;
    QLineEdit *mHeatValue = nullptr;
    QCheckBox *mHeatMapDisable = nullptr;
    QLineEdit *mBubbleValue = nullptr;
    QCheckBox *mHideAbbreviation = nullptr;
    QCheckBox *mHide = nullptr;
};

// The numbers of the region page: shown in their shortest form, read with "." as the decimal
// separator; text that is not a (finite) number reads as 0.
QString regionNumberText(double value);
double regionNumberValue(const QString &text);
int regionGroupValue(const QString &text);
