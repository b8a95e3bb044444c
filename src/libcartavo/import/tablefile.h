// SPDX-License-Identifier: GPL-3.0-or-later
// Tables as spreadsheets and statistics offices write them: UTF-16 or UTF-8 (with or without
// byte-order mark), separated by TAB, semicolon, comma or bar, with quoted fields that may
// hold separators, quotes and line breaks. The grids' own UTF-16 TAB format (datafile.h) is
// one case of it.
#pragma once

#include "datafile.h"

#include <optional>

enum class TableEncoding { Utf16Le, Utf16Be, Utf8, Latin1 };

struct TableFormat
{
    TableEncoding encoding = TableEncoding::Utf16Le;
    bool byteOrderMark = true;
    QChar separator = QLatin1Char('\t');
};

// The grids' export format: UTF-16 LE with FF FE, TAB-separated.
inline constexpr TableFormat kDataFileFormat{};

struct TableRead
{
    Grid rows; // row 0 is the header; every row has the header's number of cells or fewer
    TableFormat format;
    QList<int> lines;          // the line of the file each row starts on, from 1
    QList<int> trimmedRows;    // rows that had more cells than the header, the extra ones dropped
    int unclosedQuoteLine = 0; // the line of a quote never closed, which took the rest of the
                               // file into its cell; 0 when every quote closed
};

// Decodes and splits a table file. The separator is found from the first lines (a leading
// "sep=;" line, as spreadsheets write, names it outright). Cells have blanks removed at both
// ends; empty lines are dropped. Nothing when the bytes are not text (a NUL byte in 8-bit
// text) or hold no line at all.
std::optional<TableRead> readTableFile(const QByteArray &bytes);

// What the reader had to make of a file, one sentence each, naming the line of the file: a
// quote never closed, rows longer than the header. Empty when the file was read as written.
QStringList tableReadWarnings(const TableRead &table);

// The text form of readTableFile, for text already decoded (the clipboard).
Grid splitTableText(const QString &text, QChar separator);

// A cell as it is written into an exported table: one that a spreadsheet would take for a
// formula (it starts with "=", "+", "-" or "@" and is not a plain number) gets a leading
// apostrophe, which spreadsheets show as text.
QString exportedCell(const QString &cell);
QChar detectSeparator(const QString &text);

// Rows in the given format, each cell as exportedCell gives it; cells that hold the separator,
// a quote or a line break are quoted (not in the TAB format, whose cells never hold TAB or line
// breaks).
QByteArray encodeTableFile(const Grid &grid, const TableFormat &format);

// A number as statistics files write it: "." or "," as the decimal mark (decimalComma says
// which), an optional group separator of the other kind, spaces, apostrophes or no-break
// spaces between groups, an optional leading "+" and trailing "%". Nothing when the text is
// not such a number.
std::optional<double> parseDataNumber(const QString &text, bool decimalComma);
