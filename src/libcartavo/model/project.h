// SPDX-License-Identifier: GPL-3.0-or-later
// The open project as the model sees it: the document, the template's regions, and the
// user map file and page templates that tie them to the page folder.
#pragma once

#include "geometry.h"
#include "result.h"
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

    // ctv5.initUserMap(<JSON>); — no byte-order mark, no line break at the end.
    QByteArray UserMapFileContent() const;
    TcvResult SaveUserMap(const QString &path) const;
    // Merges the file into UserMap. Text that does not parse as JSON keeps the document as
    // it was and gives a FormatError ("FILE: not a user map file"), so that a caller can
    // refuse it rather than show an empty map; a member of the wrong type stops the read
    // with a ReadError.
    TcvResult LoadUserMap(const QString &path);
    // The JSON text of a user map file's bytes: without a leading byte-order mark, the prefix
    // and the suffix are cut off by their length, not compared.
    static QByteArray UserMapFileBody(const QByteArray &fileBytes);

    TcvResult FillPageTemplate(const QString &templatePath, const QString &outputPath) const;
    TcvResult FillSharePageTemplate(const QString &templatePath, const QString &outputPath,
                                    const QString &baseAddress) const;

    static QString HtmlEscape(const QString &text);
    static const QByteArray kUserMapPrefix;
    static const QByteArray kUserMapSuffix;

private:
    bool mModified = false;

    TcvResult writePage(const QString &templatePath, const QString &outputPath,
                        const QList<std::pair<QString, QString>> &replacements) const;
};
