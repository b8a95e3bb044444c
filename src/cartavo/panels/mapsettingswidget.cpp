// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapsettingswidget.h"

#include "document/mapdocument.h"

// Drops every connection from the old document to this widget, then refills on setting, user-map
// and region changes of the new one. Fills once immediately, also for a null document.
void MapSettingsWidget::setDocument(MapDocument *document)
{
    if (mDocument)
        mDocument->disconnect(this);
    mDocument = document;
    if (document) {
        connect(document, &MapDocument::settingChanged, this, &MapSettingsWidget::fill);
        connect(document, &MapDocument::userMapReplaced, this, &MapSettingsWidget::fill);
        connect(document, &MapDocument::regionsChanged, this, &MapSettingsWidget::fill);
    }
    fill();
}
