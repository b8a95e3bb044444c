// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogplacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

void bringToFront(QDialog *dialog)
{
    dialog->raise();
    if (dialog->isModal() || dialog->windowModality() != Qt::NonModal)
        dialog->activateWindow();
}

// Ties the owner's visible dialogs to its current native window and raises them. (A dialog
// already on screen keeps the tie the window system got when it was shown; the main window
// therefore shows the start wizard only once its browser has settled.)
void retie(QWidget *owner)
{
    QWindow *ownerHandle = owner->windowHandle();
    const auto dialogs = owner->findChildren<QDialog *>();
    for (QDialog *dialog : dialogs) {
        if (!dialog->isWindow() || !dialog->isVisible() || !dialog->windowHandle())
            continue;
        if (ownerHandle) {
            dialog->windowHandle()->setTransientParent(nullptr);
            dialog->windowHandle()->setTransientParent(ownerHandle);
        }
        bringToFront(dialog);
    }
}

} // namespace

DialogPlacement::DialogPlacement(QObject *parent) : QObject(parent) {}

QWidget *DialogPlacement::ownerOf(const QDialog *dialog)
{
    if (QWidget *parent = dialog->parentWidget())
        return parent->window();
    QWidget *active = QApplication::activeWindow();
    return active != dialog ? active : nullptr;
}

void DialogPlacement::place(QDialog *dialog)
{
    QWidget *owner = ownerOf(dialog);
    if (!owner || !owner->isVisible())
        return;
    QWindow *ownerHandle = owner->windowHandle();
    QWindow *handle = dialog->windowHandle();
    if (ownerHandle && handle && handle->transientParent() != ownerHandle)
        handle->setTransientParent(ownerHandle);
    if (dialog->testAttribute(Qt::WA_Moved))
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    // Inside the screen, the title bar first: a dialog taller than the screen loses its
    // bottom rather than its caption.
    if (QScreen *screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        frame.moveRight(std::min(frame.right(), room.right()));
        frame.moveBottom(std::min(frame.bottom(), room.bottom()));
        frame.moveLeft(std::max(frame.left(), room.left()));
        frame.moveTop(std::max(frame.top(), room.top()));
    }
    dialog->move(frame.topLeft());
    // move() marks the dialog as placed, which keeps QDialog from placing it again on this
    // show; the mark goes once it is on screen, so that its next show is centred anew.
    QTimer::singleShot(0, dialog, [dialog] { dialog->setAttribute(Qt::WA_Moved, false); });
}

bool DialogPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow()) {
            place(dialog);
            bringToFront(dialog);
            // Again once the window system has it: it may have mapped the owner after it, and
            // a dialog that sizes itself as it shows (a message box) is centred at its size.
            const QPoint placedAt = dialog->pos();
            const QSize placedSize = dialog->size();
            QTimer::singleShot(0, dialog, [shown = QPointer<QDialog>(dialog), placedAt,
                                           placedSize] {
                if (!shown || !shown->isVisible())
                    return;
                if (shown->pos() == placedAt && shown->size() != placedSize) {
                    shown->setAttribute(Qt::WA_Moved, false);
                    place(shown);
                }
                bringToFront(shown);
            });
        }
    } else if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) {
        auto *window = qobject_cast<QWidget *>(watched);
        if (window && window->isWindow() && !qobject_cast<QDialog *>(window)) {
            // The owner got a new native window (or was shown again): once it is on screen,
            // the dialogs over it follow it and come back in front.
            QTimer::singleShot(0, window, [owner = QPointer<QWidget>(window)] {
                if (owner)
                    retie(owner);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
