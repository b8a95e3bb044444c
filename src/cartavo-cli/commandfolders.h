// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands on project files share: a working folder of their own and the exit code
// of a failed New, Open or Save.
#pragma once

#include "commands.h"

#include "project/lifecycle.h"
#include "settings/appsetting.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace Cli {

// The program folder of the running program and a working folder of the command's own,
// removed when the command ends.
class CommandFolders
{
public:
    bool isReady() const
    {
        if (mWorking.isValid() && mFolders.createWorkingFolders())
            return true;
        err(QStringLiteral("Cannot make a temporary working folder"));
        return false;
    }

    const ProjectFolders &folders() const { return mFolders; }

    // Projects take the editor's choice of compact or indented user map files.
    bool compactJson() const
    {
        const QString program = mFolders.programFolder();
        TcvAppSetting settings(program);
        settings.LoadFromFile(TcvAppSetting::DefaultFileName(program));
        return settings.Misc.CompressDataFile;
    }

private:
    // Before mFolders, which is made from it.
    QTemporaryDir mWorking{
        ProjectFolders::temporaryWorkingFolderTemplate(QStringLiteral("cartavo-cli"))};
    ProjectFolders mFolders{QCoreApplication::applicationDirPath(), mWorking.path()};
};

inline int reportFailure(const ProjectOutcome &outcome)
{
    err(outcome.text());
    switch (outcome.error) {
    case ProjectError::InvalidProject:
        // The reason on a line of its own: which entry or check refused the file.
        if (!outcome.message.isEmpty())
            err(outcome.message);
        return InvalidProject;
    case ProjectError::SaveFailed:
        err(outcome.message);
        return WriteFailure;
    default:
        return Failure;
    }
}

} // namespace Cli
