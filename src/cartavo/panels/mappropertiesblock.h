// SPDX-License-Identifier: GPL-3.0-or-later
// The "Map Properties" block of the accordion: the map title, the seven region switches with
// their settings buttons, the map's styles, pan and zoom, the publish size, and what the
// published page tells screen readers. Each edit is one undo step (typing on in the title or
// the description stays one step).
#pragma once

#include "mapsettingswidget.h"

#include "context/actionid.h"
#include "document/changes.h"

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TcvUserMap;

class MapPropertiesBlock : public MapSettingsWidget
{
    Q_OBJECT

public:
    // action gives the window's command of a name; the buttons that open other dialogs
    // trigger those commands.
    explicit MapPropertiesBlock(const ActionLookup &action, QWidget *parent = nullptr);

signals:
    void mapTitleStyleRequested();
    void abbreviationStyleRequested();

private:
    // One On/Off pair of the region switches and the value it switches.
    struct Switch
    {
        QToolButton *on = nullptr;
        QToolButton *off = nullptr;
        bool &(*field)(TcvUserMap &) = nullptr;
        bool inverted = false; // the document keeps "disabled"
        SettingChange change = SettingChange::PageOnly;
        QString onHint;
        QString offHint;
    };

    QWidget *makeTitleGroup();
    QWidget *makeSwitchGroup(const ActionLookup &action);
    QWidget *makeStyleGroup(const ActionLookup &action);
    QWidget *makeReadersGroup();
    void fill() override;
    void storeTitle();
    void storeSwitch(const Switch &row, bool on);
    void storeDescription();
    void storeDataTable(bool shown);

    bool mFilling = false;
    // Counts the times the focus moved: a typing run in the title ends when it leaves.
    int mTypingRun = 0;
    QLineEdit *mTitle = nullptr;
    QLabel *mPublishSize = nullptr;
    QPlainTextEdit *mDescription = nullptr;
    QCheckBox *mDataTable = nullptr;
    QList<Switch> mSwitches;
};
