// SPDX-License-Identifier: GPL-3.0-or-later
#include "editorcontext.h"

#include "base/files.h"
#include "templates/usertemplate.h"

// Both folders get a trailing separator before anything uses them. Members start in declaration
// order: folders before settings, which reads folders.programFolder(), and mSettingsFile last.
EditorContext::EditorContext(const QString &programFolder, const QString &workingFolder)
    : folders(IncludeTrailingBackslash(programFolder), IncludeTrailingBackslash(workingFolder))
    , settings(folders.programFolder())
    , mSettingsFile(TcvAppSetting::DefaultFileName(folders.programFolder()))
{
    // The working folders are created as soon as the context exists, before any settings or
    // catalogue are loaded.
    folders.createWorkingFolders();
}

void EditorContext::loadSettings()
{
    settings.LoadFromFile(mSettingsFile);
}

void EditorContext::saveSettings()
{
    ftpPasswords.beforeSave(settings.FtpSetting);
    settings.SaveToFile(mSettingsFile);
}

void EditorContext::loadCatalogue()
{
    // Templates load first because the categories need templates.maxId() and addMyMapsCategory
    // needs the loaded templates.
    templates.LoadFromFolder(folders.templateFolder());
    // Categories, installed maps and icon categories are cleared before loading, so a second call
    // replaces their entries.
    categories.Clear();
    categories.LoadFromFile(folders.programFolder() + QStringLiteral("category.js"),
                            templates.maxId());
    addMyMapsCategory(categories, templates);
    installed.Clear();
    installed.LoadFromFile(folders.programFolder() + QStringLiteral("installedmap.js"));
    iconCategories.Clear();
    iconCategories.LoadFromFile(folders.programFolder() + QStringLiteral("iconcategory.js"));
}
