// SPDX-License-Identifier: GPL-3.0-or-later
// A small button that runs one of the window's commands but keeps its own face (icon, text and
// hint), so that a panel can offer a command under a shorter name ("Set", "Reset").
#pragma once

#include <QString>

class QAction;
class QIcon;
class QToolButton;
class QWidget;

// The button is enabled while the command is.
QToolButton *commandButton(QWidget *parent, const QString &name, QAction *action,
                           const QString &text, const QString &hint);
QToolButton *commandButton(QWidget *parent, const QString &name, QAction *action, const QIcon &icon,
                           const QString &hint);
