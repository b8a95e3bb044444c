// SPDX-License-Identifier: GPL-3.0-or-later
// What every style dialog shares: a page list on the left whose entry shows its panel and names
// it in the heading, OK and Cancel, and the page the user looked at last. Also the controls the
// pages are made of, and the forgiving way OK reads their texts (a fixed default for text that
// is not a number).
#pragma once

#include "widgets/formkit.h"

#include <QAbstractSpinBox>
#include <QDialog>

class CategoryIndexSection;
class ColorButton;
class QComboBox;
class QFormLayout;
class QLabel;
class QListWidget;
class QStackedWidget;

class StyleDialog : public QDialog
{
    Q_OBJECT

public:
    // The page list, the panels and the buttons; pages are added by the family member.
    StyleDialog(const QString &objectName, const QString &title, QWidget *parent);

    int pageCount() const;
    int currentPage() const;
    QString pageName(int index) const;
    // Shows a page: the remembered one when it exists, else the first.
    void showPage(int remembered);

    // Opens on the page remembered in the section; on OK stores the page shown last.
    int execRemembering(CategoryIndexSection &section);

protected:
    // A page with a form layout; the panel gets the given object name.
    QFormLayout *addPage(const QString &name, const QString &panelName);
    // OK reads the controls back; false keeps the dialog open (the reader said why).
    virtual bool readControls() = 0;

private:
    void accept() override;

    QListWidget *mPages;
    QLabel *mHeading;
    QStackedWidget *mPanels;
};

// An edit with an up-down pair whose text is free: the arrows step the number in it within
// the limits, and OK decides what a text that is not a number means.
class UpDownEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    UpDownEdit(int minimum, int maximum, QWidget *parent);

    QString text() const;
    void setText(const QString &text);
    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    StepEnabled stepEnabled() const override;

private:
    int mMinimum;
    int mMaximum;
    QString mWidest; // the text the field makes room for
};

namespace StyleControls {

// The font families offered everywhere a family is chosen.
QStringList fontFamilies();
// 8 to 72 pixels, the sizes offered by every size field.
QStringList fontSizes();
// "Top Left" ... "Bottom Right": anchor n is item n - 1.
QStringList anchorNames();

// The general controls and readers come from the editor's form kit.
using FormKit::integerOr;
using FormKit::listCombo;
using FormKit::note;
using FormKit::numberCombo;
using FormKit::realOr;
using FormKit::realText;
using FormKit::selectExactly;
using FormKit::swatch;
using FormKit::withUnit;

} // namespace StyleControls
