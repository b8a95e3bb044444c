// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's property pages and the colour pickers above the map. Each panel is made
// here once and registered with the settings area; the panels themselves live in panels/.
#include "mainwindow.h"

#include "editorcontext.h"

#include "panels/propertypages.h"
#include "visualisation/visualisationactions.h"
#include "widgets/colorchooser.h"

void TfrmMain::createPanels()
{
    // Every colour dialog of the window offers the user's sixteen custom colours.
    setCustomColorStore(&mContext.settings.CustomColor);
    new VisualisationDialogs(this, mContext);
}
