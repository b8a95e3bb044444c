// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every dialog in front of the window it belongs to. Installed once on the application:
// each dialog that shows gets its parent's window as transient parent, opens centred on it
// (inside the screen), and a modal one becomes the active window. When a window is shown again
// or gets a new native window (the browser makes one when it first draws), the dialogs over it
// are raised again, so that none is left behind it.
#pragma once

#include <QObject>

class QDialog;
class QWidget;

class DialogPlacement : public QObject
{
    Q_OBJECT

public:
    explicit DialogPlacement(QObject *parent = nullptr);

    // The window a dialog belongs to: its parent's window, or the active window for a
    // dialog made without a parent.
    static QWidget *ownerOf(const QDialog *dialog);
    // Ties the dialog to its owner's native window and centres it there (unless the user or
    // the dialog placed it already).
    static void place(QDialog *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
