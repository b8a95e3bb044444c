// SPDX-License-Identifier: GPL-3.0-or-later
// Data files: tab-separated UTF-16 LE text with a byte-order mark and a header line, the
// import and export format of the region, marker and pie chart grids. The grids themselves
// live in the editor; everything here works on bytes, text and rows of cells.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

using Grid = QList<QStringList>; // row 0 is the header

enum DataFileCheck {
    dfValid = 0,
    dfWrongLineCount = 1,
    dfWrongFieldCount = 2,
    dfNotUnicode = 3,
};

// The marker grid reads files up to this size (a file of exactly this size is read).
constexpr qint64 kMarkerDataFileLimit = 2097152;
bool markerDataFileTooLarge(const QString &fileName);

// The sample marker files (*_marker.txt in datafile/ of the system folder), full paths.
QStringList sampleMarkerDataFiles(const QString &systemFolder);

// Whether a grid accepts a number of lines (the header line counted).
using LineCountRule = std::function<bool(int lineCount)>;

// The text of a data file, or nothing when it does not start with FF FE. A final line feed
// is dropped; a file without a final line break keeps its last character.
std::optional<QString> DecodeDataFile(const QByteArray &bytes);

// Lines at CR LF, fields at TAB (so "a\tb\t" has three fields).
QStringList dataFileLines(const QString &text);
QStringList dataFileFields(const QString &line);

// Trailing blanks and control characters removed, then the spreadsheet quoting undone.
QString CleanField(const QString &field);

DataFileCheck CheckDataFile(const QByteArray &bytes, const LineCountRule &lineCountOk,
                            int columnCount);

// Every line split and cleaned, the header line included. Nothing when not Unicode.
std::optional<Grid> readDataFile(const QByteArray &bytes);

// FF FE, then every row: cells as exportedCell (tablefile.h) gives them, TAB between them, CR
// LF after each row; encodeTableFile in kDataFileFormat.
QByteArray EncodeDataFile(const Grid &grid);

// Every row with trailing blanks removed from each cell, TAB between cells, CR LF after
// each row.
QString GridToClipboardText(const Grid &grid);

// Clipboard text in lines at CR, LF or CR LF; a final line break makes no extra line.
QStringList clipboardLines(const QString &text);
// The rows of pasted text: fields at TAB with blanks removed at both ends, no unquoting.
Grid clipboardRows(const QString &text);
// Lines are counted by the rule; fields are checked on every line but the header.
DataFileCheck checkClipboardText(const QString &text, const LineCountRule &lineCountOk,
                                 int columnCount);

// A cell of a multi-line text column holding CR, LF or TAB: trailing blanks removed, TAB as
// four spaces, LF as <br>, CR dropped. Other cells stay as they are.
QString normalizeMultiLineText(const QString &cell);
