// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the document, the page bridge, import and publishing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// Colours are 0x00BBGGRR integers (red in the low byte), as stored in every file we write.
using TColor = std::uint32_t;

constexpr TColor RGBColor(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

// Escapes text for the hand-built JSON texts sent to the page (\/ included, upper-case \u).
QString JsonEscape(const QString &text);

QString ColorToHex(TColor color); // "#RRGGBB"
TColor ColorFromHex(const QString &text);
int HexToInt(const QString &text); // lenient: non-hex digits count as 0

// Position of the first entry equal to text ignoring case, or -1.
int IndexOfText(const QString &text, const QStringList &table);

QString StripPx(const QString &text);
QString StripEnds(const QString &text);

// Appends the native separator "/" unless the path is empty or already ends with it.
QString IncludeTrailingBackslash(const QString &path);

QString AppDataFolder();
bool IsFolderEmpty(const QString &folder);
void ClearFolder(const QString &folder);
void ListFolder(const QString &folder, QStringList &list, bool recursive);
bool CopyFolder(const QString &source, const QString &target);
// Copies one file, making the target's folder and replacing a file already there. Not
// flushed to the disk: for working copies, not for the user's files.
bool copyFileOver(const QString &source, const QString &target);
// folder + relative, cleaned, when relative is a relative path without a ".." part that stays
// inside folder; otherwise empty. Used for paths that come from documents and archives.
QString pathInsideFolder(const QString &folder, const QString &relative);

QString MapFileName(const QString &folder, int mapId, bool inSubFolder);
QString MapDataFileName(const QString &folder, int mapId, bool inSubFolder);
QString UserMapFileName(const QString &folder, int userMapId, bool inSubFolder);

// Milliseconds since local midnight.
int NewUserMapId();

QString LinkForStorage(const QString &link);
QString LinkForDisplay(const QString &link);

QStringList SplitText(const QString &text, const QString &separator);
QByteArray TextToUtf16Bytes(const QString &text);
QString Unquote(const QString &field);
qint64 GetFileSize64(const QString &path);

// Whole number text as read from member names and pixel values: optional sign and decimal
// digits only, within 32 bits.
bool ParseWholeNumber(const QString &text, int &value);
