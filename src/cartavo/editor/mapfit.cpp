// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapfit.h"

#include "bridge/pagehost.h"
#include "document/mapdocument.h"

#include <QEvent>
#include <QWebEngineView>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kPageMargin = 8; // the working page's padding around the map
// Bounds of the fit scale: a quarter at least, three times at most.
constexpr double kSmallest = 0.25;
constexpr double kLargest = 3.0;
} // namespace

MapFit::MapFit(PageHost *host, QWidget *browser, QObject *parent)
    : QObject(parent)
    , mHost(host)
    , mBrowser(browser)
{
    // Resizes of the browser reach eventFilter, which refits the map to the new room.
    mBrowser->installEventFilter(this);
    // A new page may come with the browser's own zoom for its address.
    connect(mHost, &PageHost::loadFinished, this, [this] {
        if (auto *view = qobject_cast<QWebEngineView *>(mBrowser))
            view->setZoomFactor(mFactor);
    });
}

void MapFit::setDocument(MapDocument *document)
{
    // Connections to the previous document are dropped, so its signals no longer refit this view.
    if (mDocument)
        mDocument->disconnect(this);
    mDocument = document;
    if (mDocument) {
        connect(mDocument, &MapDocument::settingChanged, this, &MapFit::update);
        connect(mDocument, &MapDocument::userMapReplaced, this, &MapFit::update);
    }
    update();
}

void MapFit::setFitToWindow(bool fit)
{
    mFit = fit;
    update();
}

double MapFit::fitFactor(const QSize &room, int width, int height, int border)
{
    // For example, a 600×400 map with a border of 2 gives a 620×420 page. A 930×630 room then
    // yields min(1.5, 1.5) = 1.5, and a 310×210 room yields 0.5.
    const int pageWidth = width + 2 * border + 2 * kPageMargin;
    const int pageHeight = height + 2 * border + 2 * kPageMargin;
    // An empty room or a page of no size gives 100 %.
    if (room.isEmpty() || pageWidth <= 0 || pageHeight <= 0)
        return 1.0;
    const double factor = std::min(double(room.width()) / pageWidth,
                                   double(room.height()) / pageHeight);
    return std::clamp(factor, kSmallest, kLargest);
}

void MapFit::update()
{
    double factor = 1.0;
    // With fit off, or with no document, the view draws at 100 %.
    if (mFit && mDocument) {
        const auto &style = mDocument->userMap().div.style;
        factor = fitFactor(mBrowser->size(), style.width, style.height, style.borderWidth);
    }
    // An unchanged factor is not applied again, so resizes that leave the scale alone do not touch
    // the browser's zoom.
    if (qFuzzyCompare(mFactor, factor))
        return;
    mFactor = factor;
    if (auto *view = qobject_cast<QWebEngineView *>(mBrowser))
        view->setZoomFactor(factor);
}

bool MapFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mBrowser && event->type() == QEvent::Resize)
        update();
    // The base result lets the resize still reach the browser itself.
    return QObject::eventFilter(watched, event);
}
