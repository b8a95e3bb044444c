// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where the document and the live page meet. Each document change becomes exactly
// one statement of the core's builders (or a request to reload the page), in the order the
// changes happen; each page event is decoded by the core and becomes a command on the undo
// stack or a change of the selection.
#pragma once

#include "document/changes.h"

#include "bridge/events.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class ElementTemplates;
class MapDocument;
class PageHost;
class TcvHeatMap;

class PageBridge : public QObject
{
    Q_OBJECT

public:
    PageBridge(PageHost *host, ElementTemplates *templates, QObject *parent = nullptr);

    // The open project, or nullptr when none is open (nothing is sent then).
    void setDocument(MapDocument *document);
    MapDocument *document() const { return mDocument; }

    // Paths, polygons, rectangles and curves are selected in the page too, but only in edit
    // mode with the pointer tool.
    void setPageSelectionEnabled(bool enabled) { mPageSelectionEnabled = enabled; }

    // Sends a statement to the page of the open project.
    void send(const QString &statement);

    // Shows a heat map that is not the document's (a dialog's copy while the dialog is open);
    // without one, the document's own again.
    void previewHeatMap(const TcvHeatMap *heatMap);

signals:
    // The engine cannot show the change by a statement: rewrite the user map and reload.
    void reloadRequested();
    // The line the hidden console log keeps of each console message.
    void consoleLogged(const QString &line);
    // A click or a new element: the lists show where it is (also for an id no entry has).
    void selectionShown(const Selection &selection);
    void categoryLegendRequested();
    void linkOpenRequested(const QUrl &url);
    // A zoom limit the page answered is refused; the text says why.
    void refusal(const QString &message);
    // A new marker took this icon (file name without "mapicons/").
    void markerIconUsed(const QString &iconFileName);

private:
    void onConsoleMessage(const QString &message, int lineNumber);
    void sendElement(ElementKind kind, int id);
    void sendRegions(const QList<int> &ids);
    void sendSetting(SettingChange change);
    void sendSelection();

    void handle(const PageEvents::DecodeError &) {}
    void handle(const PageEvents::RegionClicked &event);
    void handle(const PageEvents::ViewChanged &event);
    void handle(const PageEvents::DefaultViewAnswered &event);
    void handle(const PageEvents::MaxZoomAnswered &event);
    void handle(const PageEvents::MinZoomAnswered &event);
    void handle(const PageEvents::PopupRequested &event);
    void handle(const PageEvents::PointElementEvent &event);
    void handle(const PageEvents::ShapeElementEvent &event);
    void handle(const PageEvents::LegendClicked &event);
    void handle(const PageEvents::CategoryLegendClicked &event);

    void addNewElement(ElementKind kind, int id, double lat, double lng, const QString &points);
    void moveElement(ElementKind kind, int id, double lat, double lng, const QString &points);
    void selectElement(ElementKind kind, int id);
    bool hasElement(ElementKind kind, int id) const;

    PageHost *mHost;
    ElementTemplates *mTemplates;
    QPointer<MapDocument> mDocument;
    bool mPageSelectionEnabled = false;
};
