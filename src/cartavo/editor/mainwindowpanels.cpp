// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's property pages and the colour pickers above the map. Each panel is made
// here once and registered with the settings area; the panels themselves live in panels/.
#include "mainwindow.h"

#include "editorcontext.h"
#include "elementcontroller.h"

#include "panels/maplabelpage.h"
#include "panels/maplegendpage.h"
#include "panels/markerpage.h"
#include "panels/propertypages.h"
#include "panels/shapepages.h"
#include "widgets/colorchooser.h"

void TfrmMain::createPanels()
{
    // Every colour dialog of the window offers the user's sixteen custom colours.
    setCustomColorStore(&mContext.settings.CustomColor);

    mSettingPages->addPage(new MarkerPage(mContext));
    mSettingPages->addPage(new MapLabelPage(mContext));
    mSettingPages->addPage(new LineShapePage(mContext, ElementKind::MapPath));
    mSettingPages->addPage(new AreaShapePage(mContext, ElementKind::MapPoly));
    mSettingPages->addPage(new AreaShapePage(mContext, ElementKind::MapRect));
    mSettingPages->addPage(new LineShapePage(mContext, ElementKind::MapCurve));
    mSettingPages->addPage(new MapLegendPage(mContext));
    mElements = new ElementController(
        this, mContext, mAccordion, [this](const QString &text) { return ask(text, false); },
        [this](const QString &text) { showMessage(text); });
}
