// SPDX-License-Identifier: GPL-3.0-or-later
// Driving modal windows in tests: the test arranges what to do with a window, then makes the
// call that opens it (and blocks until it closes). The one helper for every modal window: it
// cannot leave a failing test hanging.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

// Runs `act` on the modal window of type T once it is open. A window that `act` left open (a
// failed check returned early), or another window that opened instead, is closed, so that a
// failing test never hangs.
template<class T>
void whenOpen(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, waited] {
        if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->deleteLater();
            act(window);
            if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
                dialog->reject();
        } else if (++*waited > 500) {
            timer->deleteLater();
            qWarning("No modal window of the expected type opened");
            if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                other->reject();
        }
    });
    timer->start(10);
}

// The same, under the name the dialog tests use.
template<class T>
void onModal(std::function<void(T *)> answer)
{
    whenOpen<T>(std::move(answer));
}
