// SPDX-License-Identifier: GPL-3.0-or-later
// Instant sharing, the files: the sharing folder is a publish of the map (only the icons and
// media in use, no preview layouts, no capture page) whose two pages carry the share's title,
// description, address and picture for social sites.
#pragma once

#include <QString>
#include <QStringList>

class TcvProject;

// Empties the sharing folder and fills it from the page folder as a publish does, the user map
// without the editing view. The page folder and the project are left as they were. False when a
// copy of the page folder failed.
bool buildSharingFolder(const TcvProject &project, const QString &pageFolder,
                        const QString &sharingFolder);

// Replaces the sharing folder's ctv5.html and ctv5_responsive.html by the pages made from the
// system folder's ctv5_share.html and ctv5_share_responsive.html, with viewAddress as the
// address the share is reached at. Empty when both were written, else the reason.
QString writeSharePages(const TcvProject &project, const QString &systemFolder,
                        const QString &sharingFolder, const QString &viewAddress);

// Every file under folder, relative to it with "/", sorted; symbolic links are left out.
QStringList sharedFiles(const QString &folder);

// The progress bar after filesDone posted files: 10 per file while it stands at 49 or less,
// then 5 per file, never past 95.
int shareProgressAfter(int filesDone);

// The kinds of file a shared map is made of: pages, scripts, styles, data and the pictures and
// media its infoboxes show. The sharing server stores nothing else.
bool isSharedFileType(const QString &path);

// A path to store a shared file at, as the sharing client sends it: relative, "/" separators,
// no "." or ".." part, no empty part, no backslash, colon or control character, at most 8
// levels and 240 characters, and a shared file type.
bool isSafeUploadPath(const QString &path);

// "3 of 57 files could not be uploaded"; empty when none failed.
QString failedUploadsText(int failed, int total);
