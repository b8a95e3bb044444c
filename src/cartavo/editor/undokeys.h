// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo keys in the property fields of a window act on the map's undo stack. Every
// field stores its typing as it goes, so the field's own undo history would rewind several
// stored edits at once behind the stack's back and store that as one more change. A field
// that keeps typing it has not stored yet marks itself with the property "uncommittedTyping";
// then the keys undo that typing only.
#pragma once

#include <QObject>

class QKeyEvent;

class UndoKeysFilter : public QObject
{
    Q_OBJECT

public:
    // Watches the key events of the fields inside window (installed on the application).
    explicit UndoKeysFilter(QWidget *window);

    static bool isUndoOrRedoKey(const QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *mWindow;
};
