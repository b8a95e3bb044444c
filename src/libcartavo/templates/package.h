// SPDX-License-Identifier: GPL-3.0-or-later
// Map packages: ZIP archives (".cvt") of template folders that add templates to maps/.
// Packages come from anywhere, so nothing of one reaches maps/ before all of it has been
// checked to be template data.
#pragma once

#include "base/result.h"
#include "project/folders.h"
#include "project/progress.h"

#include <QList>
#include <QString>

#include <functional>

class TcvInstalledList;

enum class PackageError {
    None,
    MissingFile,    // "Please select the map template package file (.cvt)"
    InvalidPackage, // "This is not a valid project file or corrupted!"
    CopyFailed,     // the package or its templates cannot be copied
    WouldReplace,   // it holds templates already in maps/ and replacing them was not confirmed
};

class PackageOutcome
{
public:
    PackageError error = PackageError::None;
    QString message;     // what went wrong, naming the file or entry
    QList<int> added;    // template ids recorded from this package, in folder name order
    QList<int> replaced; // WouldReplace: the ids of its folders already in maps/

    bool isOk() const { return error == PackageError::None; }
    explicit operator bool() const { return isOk(); }
    // The user's text: the program's fixed message where it has one, else the detail.
    QString text() const;
};

// The file name of a "Content-Disposition" value: the text after its first ";", with the
// first "filename=" (any case) and every double quote removed, trimmed. Only a plain file
// name is given back: one that names a folder (holds "/" or "\", is "." or "..") gives an
// empty text, so a server cannot place the download anywhere but the download folder.
QString fileNameFromContentDisposition(const QString &value);

// Checks an unpacked package in folder: every top-level entry is a folder named by a
// template id in decimal; every ".js" file is one of its folder's three data files and
// exactly the statement it should be (ctv5map_N.js "ctv5.registerMap(" JSON ");",
// ctv5mapdata_N.js a JSON object that reads as map data, ctv5usermap_N.js a user map file
// that reads without error); every other file is an image or text file (".jpg", ".png",
// ".svg", ".json", ".txt"); at least one folder holds its ctv5usermap_N.js (a package of
// empty folders holds no map template). A ReadError names the first entry at fault.
Result checkUnpackedPackage(const QString &folder);

// Asked with the ids of the package's folders that maps/ already holds (shipped or installed
// templates): true replaces them.
using ConfirmReplace = std::function<bool(const QList<int> &ids)>;

// Installs a package file: copies it into the download folder, unpacks it into the emptied
// install folder, checks it, copies its files into the program's maps/ (over files there)
// and adds every top-level folder N holding ctv5usermap_N.js to installed. The install
// folder is emptied again in every case. A package that cannot be read or fails a check
// installs nothing and leaves installed as it was; so does one holding a folder that maps/
// already has unless confirmReplace is given and says yes (WouldReplace).
PackageOutcome installPackage(const QString &packageFile, const ProjectFolders &folders,
                              TcvInstalledList &installed, const Progress &progress = {},
                              const ConfirmReplace &confirmReplace = {});
