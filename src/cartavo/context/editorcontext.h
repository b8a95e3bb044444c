// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor's windows share for the whole run: the folders, the settings, the template
// catalogue and the new-element templates. Made once at start, before the main window.
#pragma once

#include "document/elementtemplates.h"

#include "project/folders.h"

#include "keychainstore.h"
#include "settings/appsetting.h"
#include "settings/localization.h"
#include "templates/catalogue.h"
#include "templates/reflists.h"

#include <QString>

class EditorContext
{
public:
    // programFolder holds maps/, mapicons/, languages/ and files/system/; workingFolder is the
    // user's Cartavo_HTML5 folder with the page folder inside.
    EditorContext(const QString &programFolder, const QString &workingFolder);

    QString programFolder() const { return folders.programFolder(); }
    QString pageFolder() const { return folders.pageFolder(); }
    QString settingsFile() const { return mSettingsFile; }
    void setSettingsFile(const QString &fileName) { mSettingsFile = fileName; }

    void loadSettings();
    // Moves a password found in an older settings file into the keyring first.
    void saveSettings();
    // The template list from maps/, categories, installed templates and icon categories.
    void loadCatalogue();

    ProjectFolders folders;
    TcvAppSetting settings;
    TcvTemplateList templates;
    TcvTemplateCategoryList categories;
    TcvInstalledList installed;
    TcvIconCategoryList iconCategories;
    ElementTemplates elementTemplates;
    TdsLocalization localization;
    KeychainPasswordStore keyring;
    FtpPasswordKeeper ftpPasswords{&keyring};

private:
    QString mSettingsFile;
};
