// SPDX-License-Identifier: GPL-3.0-or-later
// The one kit the editor's forms are made from. Controls carry the object names the windows
// give them: the translator and the tests find them by name.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>

class ColorButton;
class QColor;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace FormKit {

// A named, word-wrapped label.
QLabel *label(const QString &name, const QString &text, QWidget *parent);
// A named push button that is never the dialog's default by accident.
QPushButton *button(const QString &name, const QString &text, QWidget *parent);
// A label that shows its text as typed, never as markup.
QLabel *plainLabel(const QString &text, QWidget *parent);
// A tooltip that shows the text as typed, never as markup.
QString plainToolTip(const QString &text);
// A small text tool button with its tooltip (the list buttons: "+", "-", arrows).
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &hint,
                        const QString &text, bool checkable = false, int minimumWidth = 28);
// A named note that wraps at about forty characters.
QLabel *note(QWidget *parent, const QString &text);

// "OK" (bbOk, the default button) and "Cancel" (bbCancel), closing the dialog.
QDialogButtonBox *okCancelButtons(QDialog *dialog);
// The "Turn On" (sbOn) and "Turn Off" (sbOff) pair, one of them down.
std::pair<QToolButton *, QToolButton *> onOffButtons(QWidget *parent);

// A named colour button; its colour dialog titled when a title is given.
ColorButton *swatch(QWidget *parent, const QString &name, const QString &title = {});
// The same showing a colour.
ColorButton *swatch(QWidget *parent, const QString &name, const QColor &color);
// A colour button with the drop-down palette.
ColorButton *paletteColorButton(const QString &name, QWidget *parent);

// An editable combo of the numbers from..to (step) whose text is read on OK.
QComboBox *numberCombo(QWidget *parent, const QString &name, int from, int to, int step = 1);
QComboBox *listCombo(QWidget *parent, const QString &name, const QStringList &items,
                     bool editable = false);
// The control followed by a unit ("pixels") in one row.
QWidget *withUnit(QWidget *control, const QString &unit);

// The text as an integer (blanks around it allowed), or the fallback.
int integerOr(const QString &text, int fallback);
// The text as a real with "." as separator, or the fallback.
double realOr(const QString &text, double fallback);
// Reals in their shortest decimal form.
QString realText(double value);
// Selects the item with exactly this text; -1 (nothing) when none has it.
void selectExactly(QComboBox *combo, const QString &text);

} // namespace FormKit
