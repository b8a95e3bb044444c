// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile.h"

#include "tablefile.h"

#include "base/files.h"
#include "base/text.h"

#include <QDir>

namespace {

// The separators of the data file format: rows end with CRLF and fields are split on a tab.
const QString kTab = QStringLiteral("\t");
const QString kCrLf = QStringLiteral("\r\n");

// Blanks here are the space character and everything below it.
QString trimRight(const QString &text)
{
    // Walks back from the end. Example: "ab \t\r" becomes "ab"; a text made only of blanks becomes
    // empty.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.left(end);
}

QString trimBoth(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).unicode() <= 0x20)
        ++start;
    return trimRight(text.mid(start));
}

} // namespace

// Strictly greater: a file exactly at the limit is accepted.
bool markerDataFileTooLarge(const QString &fileName)
{
    return GetFileSize64(fileName) > kMarkerDataFileLimit;
}

// Only files named "*_marker.txt" in the "datafile" subfolder count, returned as full paths in
// name order. A missing folder yields an empty list.
QStringList sampleMarkerDataFiles(const QString &systemFolder)
{
    const QDir folder(IncludeTrailingBackslash(systemFolder) + QStringLiteral("datafile"));
    QStringList paths;
    const QStringList names =
        folder.entryList({QStringLiteral("*_marker.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        paths.append(folder.filePath(name));
    return paths;
}

// Only text starting with the UTF-16LE byte order mark FF FE is accepted; anything else gives
// nullopt. A trailing odd byte is dropped. Example: FF FE 41 00 0A 00 decodes to "A\n", then "A".
// A final CRLF leaves a "\r", which CleanField's right trim removes.
std::optional<QString> DecodeDataFile(const QByteArray &bytes)
{
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xFE)
        return std::nullopt;
    const qsizetype units = (bytes.size() - 2) / 2;
    QString text(units, Qt::Uninitialized);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData()) + 2;
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(char16_t(data[2 * i] | (data[2 * i + 1] << 8)));
    // The file's final line break ends the last line; it is not part of a field.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QStringList dataFileLines(const QString &text)
{
    return SplitText(text, kCrLf);
}

QStringList dataFileFields(const QString &line)
{
    return SplitText(line, kTab);
}

// Blanks are trimmed before unquoting, so quotes followed by spaces are still recognised. Leading
// blanks are kept.
QString CleanField(const QString &field)
{
    return Unquote(trimRight(field));
}

// Checks run in order: encoding, then line count, skipped when the rule is empty, then each line's
// field count, header line included. The first failure is returned.
DataFileCheck CheckDataFile(const QByteArray &bytes, const LineCountRule &lineCountOk,
                            int columnCount)
{
    const std::optional<QString> text = DecodeDataFile(bytes);
    if (!text)
        return dfNotUnicode;
    const QStringList lines = dataFileLines(*text);
    if (lineCountOk && !lineCountOk(static_cast<int>(lines.size())))
        return dfWrongLineCount;
    for (const QString &line : lines) {
        if (dataFileFields(line).size() != columnCount)
            return dfWrongFieldCount;
    }
    return dfValid;
}

// No counts are checked here, so rows may differ in length. An undecodable file gives nullopt.
std::optional<Grid> readDataFile(const QByteArray &bytes)
{
    const std::optional<QString> text = DecodeDataFile(bytes);
    if (!text)
        return std::nullopt;
    Grid grid;
    for (const QString &line : dataFileLines(*text)) {
        QStringList row;
        for (const QString &field : dataFileFields(line))
            row.append(CleanField(field));
        grid.append(row);
    }
    return grid;
}

QByteArray EncodeDataFile(const Grid &grid)
{
    return encodeTableFile(grid, kDataFileFormat);
}

// Every row ends with CRLF, the last one too, and each cell loses its trailing blanks.
QString GridToClipboardText(const Grid &grid)
{
    QString text;
    for (const QStringList &row : grid) {
        QStringList cells;
        for (const QString &cell : row)
            cells.append(trimRight(cell));
        text += cells.join(kTab) + kCrLf;
    }
    return text;
}

// CRLF, a lone LF and a lone CR all end a line. Example: "a\r\nb\n\nc\n" gives "a", "b", "", "c";
// a final line break adds no empty last line, and empty text gives no lines.
QStringList clipboardLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        lines.append(text.mid(start, end - start));
        if (end < size && text[end] == QLatin1Char('\r'))
            ++end;
        if (end < size && text[end] == QLatin1Char('\n'))
            ++end;
        start = end;
    }
    return lines;
}

// Clipboard fields lose blanks on both sides and are not unquoted, unlike data file fields.
Grid clipboardRows(const QString &text)
{
    Grid grid;
    for (const QString &line : clipboardLines(text)) {
        QStringList row;
        for (const QString &field : dataFileFields(line))
            row.append(trimBoth(field));
        grid.append(row);
    }
    return grid;
}

// The line-count rule sees every line, but field counts are checked only from the second line on.
DataFileCheck checkClipboardText(const QString &text, const LineCountRule &lineCountOk,
                                 int columnCount)
{
    const QStringList lines = clipboardLines(text);
    if (lineCountOk && !lineCountOk(static_cast<int>(lines.size())))
        return dfWrongLineCount;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (dataFileFields(lines[i]).size() != columnCount)
            return dfWrongFieldCount;
    }
    return dfValid;
}

// Text without CR, LF or tab is returned untouched. Otherwise trailing blanks, trailing line
// breaks included, are cut first. Example: "a\tb\r\nc\r\n" becomes "a    b<br>c".
QString normalizeMultiLineText(const QString &cell)
{
    if (!cell.contains(QLatin1Char('\r')) && !cell.contains(QLatin1Char('\n')) &&
        !cell.contains(QLatin1Char('\t')))
        return cell;
    QString text = trimRight(cell);
    text.replace(QLatin1Char('\t'), QStringLiteral("    "));
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    text.remove(QLatin1Char('\r'));
    return text;
}
