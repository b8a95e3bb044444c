// SPDX-License-Identifier: GPL-3.0-or-later
// The open project as the model sees it: the document, the template's regions, and the
// user map file and page templates that tie them to the page folder.
#pragma once

#include "base/result.h"
#include "geometry.h"
#include "usermap.h"

#include <memory>

class TcvProject
{
public:
    QString FileName; // project file; empty until saved
    int UserMapId = 0;
    int MapId = 0;
    bool CompactJSON = true; // false writes the indented form
    std::unique_ptr<TcvUserMap> UserMap = std::make_unique<TcvUserMap>();
    std::unique_ptr<TcvRegionList> Regions = std::make_unique<TcvRegionList>();

    // Set by every change made in the editor; only a successful save clears it.
    bool isModified() const { return mModified; }
    void setModified(bool modified) { mModified = modified; }

    // The user map file's bytes for the current document (base/pagefiles.h).
    QByteArray userMapFileContent() const;
    Result SaveUserMap(const QString &path) const;
    // Merges the file into UserMap. Text that does not parse as JSON keeps the document as
    // it was and gives a FormatError ("FILE: not a user map file"), so that a caller can
    // refuse it rather than show an empty map; a member of the wrong type stops the read
    // with a ReadError.
    Result LoadUserMap(const QString &path);

    Result FillPageTemplate(const QString &templatePath, const QString &outputPath) const;
    Result FillSharePageTemplate(const QString &templatePath, const QString &outputPath,
                                 const QString &baseAddress) const;

    static QString HtmlEscape(const QString &text);

private:
    bool mModified = false;
};
