// SPDX-License-Identifier: GPL-3.0-or-later
#include "undokeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

UndoKeysFilter::UndoKeysFilter(QWidget *window) : QObject(window), mWindow(window)
{
    // The filter is parented to the window, so it goes away with it. It is installed on qApp, so
    // every widget's events pass through eventFilter, which narrows them to this window's fields.
    qApp->installEventFilter(this);
}

// Besides the platform's standard Undo and Redo bindings, Ctrl+Y and Ctrl+Shift+Z are always
// counted, whatever the platform maps to them.
bool UndoKeysFilter::isUndoOrRedoKey(const QKeyEvent *event)
{
    const QKeyCombination key = event->keyCombination();
    return event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
           key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

bool UndoKeysFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto *field = qobject_cast<QWidget *>(watched);
    if (!field || field->window() != mWindow || field->property("uncommittedTyping").toBool())
        return false;
    if (!qobject_cast<QLineEdit *>(field) && !qobject_cast<QAbstractSpinBox *>(field) &&
        !qobject_cast<QPlainTextEdit *>(field) && !qobject_cast<QTextEdit *>(field))
        return false;
    if (!isUndoOrRedoKey(static_cast<QKeyEvent *>(event)))
        return false;
    // Not the field's: the window's Undo and Redo take the key.
    event->ignore();
    return true;
}
