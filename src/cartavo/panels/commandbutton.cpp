// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandbutton.h"

#include <QAction>
#include <QToolButton>

namespace {

// Both overloads share this. The button starts with the action's enabled state and follows every
// later change of it, and a click triggers the action, so the panel needs no handler of its own.
QToolButton *makeButton(QWidget *parent, const QString &name, QAction *action, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, button, &QToolButton::setEnabled);
    return button;
}

} // namespace

QToolButton *commandButton(QWidget *parent, const QString &name, QAction *action,
                           const QString &text, const QString &hint)
{
    QToolButton *button = makeButton(parent, name, action, hint);
    button->setText(text);
    return button;
}

QToolButton *commandButton(QWidget *parent, const QString &name, QAction *action, const QIcon &icon,
                           const QString &hint)
{
    QToolButton *button = makeButton(parent, name, action, hint);
    button->setIcon(icon);
    // An icon-only button is drawn flat until hovered, unlike the text form.
    button->setAutoRaise(true);
    return button;
}
