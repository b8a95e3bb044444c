// SPDX-License-Identifier: GPL-3.0-or-later
// The start wizard: a new map from a template, an existing project, or more templates. It
// only returns the user's choice; the main window acts on it.
#pragma once

#include <QDialog>

class EditorContext;

class TfrmWizard : public QDialog
{
    Q_OBJECT

public:
    enum Mode { OpenProject = 0, NewMap = 1, Nothing = 2 };

    TfrmWizard(EditorContext &context, QWidget *parent = nullptr);

    Mode mode() const { return mMode; }
    int templateId() const { return mTemplateId; }
    int themeIndex() const { return mThemeIndex; }
    QString projectFile() const { return mProjectFile; }

private:
    void createNewMap();
    void loadExistingProject();
    void openRecent(const QString &path);
    void installMapTemplate();

    EditorContext &mContext;
    Mode mMode = Nothing;
    int mTemplateId = 0;
    int mThemeIndex = 0;
    QString mProjectFile;
};
