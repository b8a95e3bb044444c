// SPDX-License-Identifier: GPL-3.0-or-later
// Pan and zoom in the main window: the View page's "Default View", "Zoom Restriction" and
// "Zoom Setting" groups, the restore commands and the pan and zoom dialog. The "set" commands
// ask the page for its current view; the page bridge stores the answer.
#pragma once

#include "mapsettingswidget.h"

#include "context/actionid.h"
#include "document/changes.h"

#include "model/boxstyle.h"

#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QUndoCommand;

class PanZoomPanel : public MapSettingsWidget
{
    Q_OBJECT

public:
    // action gives the window's command of a name; the panel runs the restore commands and
    // the dialog's command.
    explicit PanZoomPanel(const ActionLookup &action, QWidget *parent = nullptr);

    // The pop-up menu of the tool bar's pan and zoom button.
    static QMenu *makeMenu(const ActionLookup &action, QWidget *parent);

    // The dialog's result as one undo step: only what it changed. Switches are sent to the
    // page; new control colours reload it.
    void applyZoomSetting(const TcvZoomSetting &result);

    void restoreDefaultView();
    void restoreMaxZoom();
    void restoreMinZoom();

private:
    // A check box and the switch of the zoom settings it shows.
    struct ZoomSwitch
    {
        QCheckBox *box;
        bool TcvZoomSetting::*member;
        SettingChange change;
    };

    QWidget *makeDefaultViewGroup(const ActionLookup &action);
    QWidget *makeRestrictionGroup(const ActionLookup &action);
    QWidget *makeSettingGroup(const ActionLookup &action);
    void editPanAndZoom();
    void fill() override;
    void storeSwitch(const ZoomSwitch &zoomSwitch, bool value, QUndoCommand *parent = nullptr);
    void storeZoomLevel(const QString &text, int TcvZoomSetting::*member, int level);

    bool mFilling = false;
    QList<ZoomSwitch> mSwitches;
};
