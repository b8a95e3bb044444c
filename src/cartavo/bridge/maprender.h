// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the map from a browser that shows the capture page (ctv5_export.html): the
// map with its border as a JPEG, PNG or BMP image, as SVG or as PDF. The page puts an
// 8-pixel margin around the map box, which no picture keeps.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QVariant>

#include <optional>

class BrowserView;

class MapRender
{
public:
    enum Format { Jpeg, Png, Bmp, Svg, Pdf };
    // The format a file name's extension asks for (".jpg", ".jpeg", ".png", ".bmp", ".svg",
    // ".pdf", any case).
    static std::optional<Format> formatOf(const QString &fileName);

    static constexpr int kMargin = 8;

    // mapSize is the map box with its border: (w + 2b) by (h + 2b).
    MapRender(BrowserView *view, QSize mapSize, QString pageFolder);

    // The browser size that shows the map box and its margin.
    QSize browserSize() const { return mMapSize + QSize(2 * kMargin, 2 * kMargin); }

    // Waits, running the event loop, until the engine has drawn the map and the page had a
    // moment to show its images. False when that does not happen within the time.
    bool waitUntilDrawn(int timeoutMilliseconds = 60000);

    // The browser's current picture without the margin, mapSize pixels; a null image when it
    // cannot be made (too large for the memory).
    QImage capture() const;
    // The picture as an exported image shows it: without the home and zoom buttons, which
    // the preview keeps for the user.
    QImage picture();

    // Writes fileName in the format of its extension. False when the picture cannot be made
    // or written; errorText() says why.
    bool exportTo(const QString &fileName);
    QString errorText() const { return mError; }

    // The map as a standalone SVG document, local images embedded; empty on failure.
    QByteArray svgDocument();

private:
    QVariant evaluate(const QString &script, int timeoutMilliseconds = 30000);
    bool printPdf(const QString &fileName);
    void showControls(bool shown);
    QImage steadyCapture();
    QByteArray embedImages(const QByteArray &svg) const;

    BrowserView *mView;
    QSize mMapSize;
    QString mPageFolder;
    QString mError;
};
