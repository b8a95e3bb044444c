// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDir>
#include <QWidget>

// Pictures of the windows go to the build's artefacts for a look by eye; at a scale factor
// of 2 the name gets "@2x".
inline void keepPicture(QWidget *widget, const QString &name)
{
    const QString folder = QStringLiteral(PROGRAMDIR "artefacts/editor/");
    QDir().mkpath(folder);
    const QString suffix = qApp->devicePixelRatio() > 1.5 ? QStringLiteral("@2x") : QString();
    widget->grab().save(folder + name + suffix + QStringLiteral(".png"));
}
