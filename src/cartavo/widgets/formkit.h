// SPDX-License-Identifier: GPL-3.0-or-later
// Controls the visualisation dialogs share, named as the dialogs name them.
#pragma once

#include <QString>

#include <utility>

class ColorButton;
class QDialog;
class QDialogButtonBox;
class QToolButton;
class QWidget;

// "OK" (bbOk, the default button) and "Cancel" (bbCancel), closing the dialog.
QDialogButtonBox *okCancelButtons(QDialog *dialog);

// The "Turn On" (sbOn) and "Turn Off" (sbOff) pair, one of them down.
std::pair<QToolButton *, QToolButton *> onOffButtons(QWidget *parent);

// A colour button with the drop-down palette.
ColorButton *paletteColorButton(const QString &name, QWidget *parent);
