// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsettings.h"

#include "appsetting.h"

#include <QDir>
#include <QFileInfo>

using namespace IniValues;

void TcvMainWindowSection::Load(const IniFile &ini, const QString &section)
{
    // Trimmed as read, so spaces around the base64 text are dropped.
    Geometry = ini.readString(section, QStringLiteral("Geometry")).trimmed();
    // The defaults match the member initialisers, so a missing key gives the same value as a new
    // object.
    SettingsHeight = readInteger(ini, section, QStringLiteral("SettingsHeight"), 260);
    FitToWindow = readBool(ini, section, QStringLiteral("FitToWindow"), true);
}

void TcvMainWindowSection::Save(IniFile &ini, const QString &section) const
{
    ini.writeString(section, QStringLiteral("Geometry"), Geometry);
    writeInteger(ini, section, QStringLiteral("SettingsHeight"), SettingsHeight);
    writeBool(ini, section, QStringLiteral("FitToWindow"), FitToWindow);
}

void TcvHelpSection::Load(const IniFile &ini, const QString &section)
{
    // Each address is trimmed as read, so surrounding spaces never reach the Help menu.
    OnlineUserguide = ini.readString(section, QStringLiteral("OnlineUserguide")).trimmed();
    ContactSupport = ini.readString(section, QStringLiteral("ContactSupport")).trimmed();
    MoreMaps = ini.readString(section, QStringLiteral("MoreMaps")).trimmed();
}

void TcvHelpSection::Save(IniFile &ini, const QString &section) const
{
    ini.writeString(section, QStringLiteral("OnlineUserguide"), OnlineUserguide);
    ini.writeString(section, QStringLiteral("ContactSupport"), ContactSupport);
    ini.writeString(section, QStringLiteral("MoreMaps"), MoreMaps);
}

Result TcvWindowSettings::LoadFromFile(const QString &fileName)
{
    IniFile ini;
    // The sections are read even when the load fails, and the load's result is returned only after
    // them.
    const Result result = ini.Load(fileName);
    MainWindow.Load(ini, QStringLiteral("MainWindow"));
    Help.Load(ini, QStringLiteral("Help"));
    return result;
}

Result TcvWindowSettings::SaveToFile(const QString &fileName) const
{
    IniFile ini;
    // Everything else in the file stays; an unreadable file is simply rewritten.
    ini.Load(fileName);
    // Only the two sections are written over the loaded contents, so the file's other sections are
    // kept.
    MainWindow.Save(ini, QStringLiteral("MainWindow"));
    Help.Save(ini, QStringLiteral("Help"));
    // The file's folder is created first, so that the first save to a new location can succeed.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return ini.Save(fileName);
}
