// SPDX-License-Identifier: GPL-3.0-or-later
// The picture side of the media files (the naming rules are the core's, base/mediafiles.h):
// choosing a picture, and writing a scaled copy.
#pragma once

#include <QSize>
#include <QString>

class QImage;
class QWidget;

namespace MediaFiles {

// Asks for a GIF, JPEG or PNG picture; empty when the user cancelled.
QString choosePicture(QWidget *parent, const QString &title);

// Scales a picture smoothly and saves it in the format its extension names (gif, jpg or
// png); false when that failed.
bool saveScaled(const QImage &image, QSize size, const QString &target);

// Writes a picture as GIF (Qt has a GIF reader but no writer): 256 colours at most, fully
// transparent pixels kept transparent.
bool writeGif(const QImage &image, const QString &target);

} // namespace MediaFiles
