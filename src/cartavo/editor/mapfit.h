// SPDX-License-Identifier: GPL-3.0-or-later
// The scale the editor draws the map at: "Fit to Window" (the map as large as the room beside
// the tools and above the property area allows) or "100 %". Only the view scales; the
// published size stays the map's own.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class MapDocument;
class PageHost;
class QWidget;

class MapFit : public QObject
{
    Q_OBJECT

public:
    // browser: the widget the page is drawn in; its size is the room. A browser view takes
    // the scale; with any other widget (tests) the scale is only computed.
    MapFit(PageHost *host, QWidget *browser, QObject *parent = nullptr);

    void setDocument(MapDocument *document);
    void setFitToWindow(bool fit);
    bool fitToWindow() const { return mFit; }

    // The scale at which a page of the publish size (w x h, border b) fills the room: the
    // page's 8-pixel margin included, never below a quarter nor above three times.
    static double fitFactor(const QSize &room, int width, int height, int border);

    // The scale the view draws the page at now (1 = 100 %).
    double factor() const { return mFactor; }
    // Applies the scale for the current room and map.
    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PageHost *mHost;
    QWidget *mBrowser;
    QPointer<MapDocument> mDocument;
    bool mFit = true;
    double mFactor = 1.0;
};
