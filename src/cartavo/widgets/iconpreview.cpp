// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconpreview.h"

#include "base/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QSvgRenderer>

IconPreview::IconPreview(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
    // Taking focus lets the keys in keyPressEvent() act as a click.
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setToolTip(tr("Click to change the icon"));
}

QString IconPreview::pageIconFile(const QString &pageFolder, const QString &programFolder,
                                  const QString &iconPath)
{
    // cleanPath collapses the path first, so "mapicons/../../x" becomes "../x" and is caught by
    // the ".." test.
    const QString relative = QDir::cleanPath(iconPath.trimmed());
    // Only files inside the page folder are shown, and only library icons copied.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) ||
        relative.startsWith(QLatin1String("..")))
        return QString();
    const QString inPage = IncludeTrailingBackslash(pageFolder) + relative;
    const QString inLibrary = IncludeTrailingBackslash(programFolder) + relative;
    // A copy is made only for a "mapicons/" path that the page folder lacks and the library has.
    // The missing subfolders are created first. The page path is returned even if nothing could be
    // copied.
    if (relative.startsWith(QLatin1String("mapicons/")) && !QFileInfo(inPage).isFile() &&
        QFileInfo(inLibrary).isFile()) {
        QDir().mkpath(QFileInfo(inPage).absolutePath());
        QFile::copy(inLibrary, inPage);
    }
    return inPage;
}

void IconPreview::setIcon(const QString &filePath, double width, double height)
{
    mFile = filePath;
    mWidth = width;
    mHeight = height;
    render();
}

void IconPreview::setIconSize(double width, double height)
{
    mWidth = width;
    mHeight = height;
    render();
}

void IconPreview::render()
{
    mImage = QImage();
    // Negative sizes clamp to 0, and an empty size leaves no image.
    const QSize size(qRound(std::max(0.0, mWidth)), qRound(std::max(0.0, mHeight)));
    if (!mFile.isEmpty() && !size.isEmpty()) {
        // Drawn at the screen's density, so the icon stays sharp at 200 %.
        const qreal ratio = devicePixelRatioF();
        // For example, a 16 x 16 icon at ratio 2 is drawn at 32 x 32 pixels.
        const QSize pixels = size * ratio;
        if (mFile.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            QSvgRenderer svg(mFile);
            if (svg.isValid()) {
                mImage = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
                mImage.fill(Qt::transparent);
                QPainter painter(&mImage);
                // The picture keeps its proportions inside the pixel area, and the rest stays
                // transparent.
                svg.setAspectRatioMode(Qt::KeepAspectRatio);
                svg.render(&painter);
            }
        } else {
            QImageReader reader(mFile);
            reader.setScaledSize(pixels);
            // An unreadable file gives a null image, so hasImage() is false.
            mImage = reader.read();
        }
        // With the ratio set, deviceIndependentSize() gives back the logical size that
        // paintEvent() centres.
        mImage.setDevicePixelRatio(ratio);
    }
    update();
}

void IconPreview::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (mImage.isNull())
        return;
    QPainter painter(this);
    const QSizeF size = mImage.deviceIndependentSize();
    const QPointF origin(contentsRect().center().x() - size.width() / 2 + 0.5,
                         contentsRect().center().y() - size.height() / 2 + 0.5);
    // An icon larger than the frame is centred and cut off at the frame's contents.
    painter.setClipRect(contentsRect());
    painter.drawImage(origin, mImage);
}

void IconPreview::mouseReleaseEvent(QMouseEvent *event)
{
    // Like a button, only a left release inside the widget counts, and a disabled preview emits
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        isEnabled())
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void IconPreview::keyPressEvent(QKeyEvent *event)
{
    // Space, Return and Enter act as a click and are consumed, not passed on to QFrame.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}
