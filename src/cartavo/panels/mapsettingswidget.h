// SPDX-License-Identifier: GPL-3.0-or-later
// A widget that shows settings of the whole map (switches, the map title, colours): it fills
// itself again whenever a setting changes or the user map is replaced, by any road.
#pragma once

#include <QPointer>
#include <QWidget>

class MapDocument;

class MapSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The open document, or none.
    void setDocument(MapDocument *document);

protected:
    MapDocument *document() const { return mDocument; }
    // Shows the document's values (or an empty, disabled state without a document).
    virtual void fill() = 0;

private:
    QPointer<MapDocument> mDocument;
};
