// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests of modal dialogs: answer the dialog that a call opens (support/modal.h),
// and keep pictures of windows for a look by eye (the scale in the name: run again with
// QT_SCALE_FACTOR=2).
#pragma once

#include "modal.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QWidget>

#include <functional>

inline QString pictureName(const QString &name)
{
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    return name + QStringLiteral("-%1x.png").arg(scale.isEmpty() ? "1" : scale.constData());
}

inline void keepPicture(QWidget *window, const QString &name)
{
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/editor"));
    window->grab().save(QStringLiteral(PROGRAMDIR "artefacts/editor/") + pictureName(name));
}

// Every page of a dialog with a page list ("listboxCategory") in one picture.
inline void keepPages(QWidget *dialog, const QString &name)
{
    auto *pages = dialog->findChild<QListWidget *>(QStringLiteral("listboxCategory"));
    dialog->show();
    QList<QPixmap> shots;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentRow(i);
        QApplication::processEvents();
        shots.append(dialog->grab());
    }
    dialog->hide();
    if (shots.isEmpty())
        return;
    // Two pages a row, so that a picture stays readable.
    const qreal ratio = shots.first().devicePixelRatio();
    const QSize one = shots.first().size();
    const int columns = std::min<int>(2, int(shots.size()));
    const int rows = int(shots.size() + 1) / 2;
    QPixmap sheet(QSize(one.width() * columns, one.height() * rows));
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    for (int i = 0; i < shots.size(); ++i)
        painter.drawPixmap(QPointF((i % 2) * one.width() / ratio, (i / 2) * one.height() / ratio),
                           shots[i]);
    painter.end();
    QDir().mkpath(QStringLiteral(PROGRAMDIR "artefacts/editor"));
    sheet.save(QStringLiteral(PROGRAMDIR "artefacts/editor/") + pictureName(name));
}
