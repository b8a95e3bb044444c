// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor's main window remembers besides the application settings: its size and
// place, the property area, the map's scale, and the addresses its Help menu opens. Kept in
// sections of their own in the same settings file; saving the application settings keeps
// them, and saving these keeps everything else.
#pragma once

#include "inifile.h"

#include <QString>

// An empty geometry means the first start: the window opens maximised.
class TcvMainWindowSection
{
public:
    QString Geometry;          // QWidget::saveGeometry, base64
    int SettingsHeight = 260;  // the property area below the map, in pixels
    bool FitToWindow = true;   // the map scaled to the room it has; false: 100 %
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
};

// Addresses the Help menu opens. A command whose address is empty (or not an absolute
// address) is hidden.
class TcvHelpSection
{
public:
    QString OnlineUserguide;
    QString ContactSupport;
    QString MoreMaps;
    void Load(const IniFile &ini, const QString &section);
    void Save(IniFile &ini, const QString &section) const;
};

class TcvWindowSettings
{
public:
    // A missing file gives the defaults; only an unreadable file fails.
    Result LoadFromFile(const QString &fileName);
    Result SaveToFile(const QString &fileName) const;

    TcvMainWindowSection MainWindow;
    TcvHelpSection Help;
};
