// SPDX-License-Identifier: GPL-3.0-or-later
#include "tablefile.h"

#include "base/text.h"

#include <QStringDecoder>

#include <cmath>

namespace {

// The order also settles ties in detectSeparator, since only a higher score replaces the best; tab
// wins a tie.
constexpr QChar kCandidates[] = {u'\t', u';', u',', u'|'};

QString decodeUtf16(const QByteArray &bytes, qsizetype from, bool littleEndian)
{
    // A trailing odd byte is dropped. Code units are copied without any check, so unpaired
    // surrogates pass through.
    const qsizetype units = (bytes.size() - from) / 2;
    QString text(units, Qt::Uninitialized);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData()) + from;
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned char a = data[2 * i];
        const unsigned char b = data[2 * i + 1];
        text[i] = QChar(char16_t(littleEndian ? (a | (b << 8)) : ((a << 8) | b)));
    }
    return text;
}

// UTF-16 without a byte-order mark shows itself by NUL bytes in every other place.
std::optional<bool> utf16WithoutMark(const QByteArray &bytes)
{
    // Rounding down to an even count keeps bytes[i + 1] in range; at most 512 bytes are examined.
    const qsizetype n = std::min<qsizetype>(bytes.size() & ~qsizetype(1), 512);
    int evenNul = 0;
    int oddNul = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        evenNul += bytes[i] == 0;
        oddNul += bytes[i + 1] == 0;
    }
    // At least two code units are needed, and more than half of the high bytes must be NUL with no
    // low byte NUL. For example, "a\0b\0" gives n = 4 and oddNul = 2, and 2·2 > 2, so it is read
    // as little-endian.
    if (n >= 4 && oddNul * 2 > n / 2 && evenNul == 0)
        return true; // little-endian
    if (n >= 4 && evenNul * 2 > n / 2 && oddNul == 0)
        return false;
    return std::nullopt;
}

std::optional<QString> decode(const QByteArray &bytes, TableFormat &format)
{
    const auto byte = [&bytes](int i) {
        return static_cast<unsigned char>(bytes[i]);
    };
    format.byteOrderMark = true;
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        format.encoding = TableEncoding::Utf16Le;
        return decodeUtf16(bytes, 2, true);
    }
    if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
        format.encoding = TableEncoding::Utf16Be;
        return decodeUtf16(bytes, 2, false);
    }
    format.encoding = TableEncoding::Utf8;
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return QString::fromUtf8(bytes.mid(3));
    // Cleared only once no byte-order mark was found.
    format.byteOrderMark = false;
    if (const std::optional<bool> little = utf16WithoutMark(bytes)) {
        format.encoding = *little ? TableEncoding::Utf16Le : TableEncoding::Utf16Be;
        return decodeUtf16(bytes, 0, *little);
    }
    // NUL bytes that do not fit the UTF-16 pattern make the bytes unreadable as text.
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // hasError reports an invalid UTF-8 sequence anywhere in the bytes; only then does Latin-1
    // take over.
    if (!utf8.hasError())
        return text;
    // Older spreadsheets save in the system's 8-bit code page; Latin-1 keeps every byte.
    format.encoding = TableEncoding::Latin1;
    // Each byte maps to the code point of the same value, so this step cannot fail.
    return QString::fromLatin1(bytes);
}

// Where the records of splitRecords start, and a quote that was never closed.
struct RecordLines
{
    // The 1-based physical line on which each kept record starts. unclosedQuote is 0 when every
    // quote closed.
    QList<int> starts;
    int unclosedQuote = 0;
};

// Splits text into records of fields: quotes open only at the start of a field, and inside
// them separators and line breaks are text and "" is one quote.
Grid splitRecords(const QString &text, QChar separator, RecordLines *lines = nullptr)
{
    Grid rows;
    // line counts physical lines, including those inside quotes. rowLine is the line on which the
    // current record began.
    int line = 1;
    int rowLine = 1;
    int quoteLine = 0;
    QStringList row;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    const auto endField = [&] {
        // Unquoted fields are trimmed, while quoted fields keep their blanks. For example, `a, "
        // b" ` gives "a" and " b".
        row.append(wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    const auto endRow = [&] {
        endField();
        // A row whose cells are all empty is dropped, but its lines still count toward later line
        // numbers.
        const bool blank = std::all_of(row.cbegin(), row.cend(),
                                       [](const QString &cell) { return cell.isEmpty(); });
        if (!blank) {
            rows.append(row);
            if (lines)
                lines->starts.append(rowLine);
        }
        row.clear();
        rowLine = line;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        // CR counts a line, and so does an LF that does not follow a CR, so CR LF counts once.
        if (c == u'\r' || (c == u'\n' && (i == 0 || text[i - 1] != u'\r')))
            ++line;
        if (quoted) {
            if (c == u'"') {
                // For example, "a""b" inside quotes gives a"b.
                if (i + 1 < size && text[i + 1] == u'"') {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
            endRow();
        } else if (c == u'"' && field.trimmed().isEmpty() && !wasQuoted) {
            quoteLine = line;
            quoted = true;
            wasQuoted = true;
            field.clear();
        } else if (wasQuoted && c.isSpace()) {
            // blanks between a closing quote and the separator
        } else {
            field += c;
        }
    }
    // Writes the last record when the text ends without a line break. wasQuoted also keeps a final
    // "" as an empty cell.
    if (!field.isEmpty() || !row.isEmpty() || wasQuoted)
        endRow();
    // An unclosed quote has taken the rest of the text into its field, which was written above;
    // the line where it opened is kept for the warning.
    if (lines && quoted)
        lines->unclosedQuote = quoteLine;
    return rows;
}

// Counts of a separator per line, outside quotes, for the first lines.
QList<int> separatorCounts(const QString &text, QChar separator, int lineLimit)
{
    // Entry k is the separator count on line k. Every quote toggles the state, so "" inside quotes
    // toggles twice. Lines break at LF only, and at most lineLimit + 1 lines are counted.
    QList<int> counts{0};
    bool quoted = false;
    for (qsizetype i = 0; i < text.size() && counts.size() <= lineLimit; ++i) {
        const QChar c = text[i];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == separator)
            ++counts.last();
        else if (!quoted && c == u'\n')
            counts.append(0);
    }
    if (counts.size() > 1 && counts.last() == 0)
        counts.removeLast(); // after the final line break
    return counts;
}

QString quoted(const QString &cell)
{
    QString text = cell;
    // For example, a"b becomes "a""b".
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool isGroupSpace(QChar c)
{
    // Besides the regular group separator, spaces and apostrophes group digits, as in "1 234" or
    // "1'234".
    return c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'\'' || c == u'\u2019';
}

} // namespace

QChar detectSeparator(const QString &text)
{
    // The separator that splits the header into the most fields and every following line
    // into the same number wins; a separator that fails on some lines still beats none.
    QChar best = kCandidates[0];
    int bestScore = -1;
    for (const QChar candidate : kCandidates) {
        const QList<int> counts = separatorCounts(text, candidate, 50);
        const int header = counts.value(0);
        // A candidate absent from the header is never chosen; when none appears, the result is
        // tab.
        if (header == 0)
            continue;
        int consistent = 0;
        for (const int count : counts)
            consistent += count == header;
        // The score is the consistent share per mille times 100, plus the header count capped at
        // 99. For example, over 10 lines, ';' with 3 on every line scores 100003, while ',' with 5
        // in the header but matching on only 4 lines scores 40005.
        const int score = (consistent * 1000 / int(counts.size())) * 100 + std::min(header, 99);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

Grid splitTableText(const QString &text, QChar separator)
{
    return splitRecords(text, separator);
}

std::optional<TableRead> readTableFile(const QByteArray &bytes)
{
    TableRead read;
    std::optional<QString> text = decode(bytes, read.format);
    if (!text)
        return std::nullopt;
    // Excel's hint line names the separator.
    if (text->startsWith(QLatin1String("sep="), Qt::CaseInsensitive) && text->size() > 4 &&
        (text->size() == 5 || text->at(5) == u'\r' || text->at(5) == u'\n')) {
        read.format.separator = text->at(4);
        qsizetype next = 5;
        // All line breaks after the hint are skipped, blank lines included.
        while (next < text->size() && (text->at(next) == u'\r' || text->at(next) == u'\n'))
            ++next;
        *text = text->mid(next);
    } else {
        read.format.separator = detectSeparator(*text);
    }
    RecordLines lines;
    read.rows = splitRecords(*text, read.format.separator, &lines);
    // Text with no non-blank record gives nothing.
    if (read.rows.isEmpty())
        return std::nullopt;
    read.lines = lines.starts;
    read.unclosedQuoteLine = lines.unclosedQuote;
    // Cells beyond the header's have no column to go to.
    const qsizetype columns = read.rows[0].size();
    for (qsizetype i = 1; i < read.rows.size(); ++i) {
        if (read.rows[i].size() > columns) {
            read.rows[i].resize(columns);
            read.trimmedRows.append(int(i));
        }
    }
    return read;
}

QStringList tableReadWarnings(const TableRead &table)
{
    QStringList warnings;
    if (table.unclosedQuoteLine > 0)
        warnings.append(QStringLiteral("line %1: a quote opens a cell and is never closed; the "
                                       "rest of the file was read into that cell")
                            .arg(table.unclosedQuoteLine));
    for (const int row : table.trimmedRows)
        warnings.append(
            QStringLiteral("line %1 has more cells than the header; the extra cells were left out")
                .arg(table.lines.value(row, row + 1)));
    return warnings;
}

QString exportedCell(const QString &cell)
{
    // A lone sign is a placeholder ("-" for no data), not a formula.
    if (cell.size() < 2 || !QStringLiteral("=+-@").contains(cell.front()))
        return cell;
    // Numbers such as -12.5 or +3 stay numbers.
    if (parseDataNumber(cell, false) || parseDataNumber(cell, true))
        return cell;
    return QLatin1Char('\'') + cell;
}

QByteArray encodeTableFile(const Grid &grid, const TableFormat &format)
{
    const bool tabFormat = format.separator == u'\t';
    QString text;
    for (const QStringList &row : grid) {
        QStringList cells;
        for (const QString &original : row) {
            const QString cell = exportedCell(original);
            // Tab-separated output is never quoted, so a tab or line break in a cell is written as
            // it is.
            const bool needsQuotes =
                !tabFormat && (cell.contains(format.separator) || cell.contains(u'"') ||
                               cell.contains(u'\n') || cell.contains(u'\r'));
            cells.append(needsQuotes ? quoted(cell) : cell);
        }
        // Every row ends in CR LF, the last one included.
        text += cells.join(format.separator) + QStringLiteral("\r\n");
    }
    switch (format.encoding) {
    case TableEncoding::Utf16Le:
        return (format.byteOrderMark ? QByteArrayLiteral("\xFF\xFE") : QByteArray()) +
               TextToUtf16Bytes(text);
    case TableEncoding::Utf16Be: {
        QByteArray bytes = format.byteOrderMark ? QByteArrayLiteral("\xFE\xFF") : QByteArray();
        for (const QChar c : std::as_const(text)) {
            // Big-endian: the high byte comes first.
            bytes.append(char(c.unicode() >> 8));
            bytes.append(char(c.unicode() & 0xFF));
        }
        return bytes;
    }
    case TableEncoding::Utf8:
        return (format.byteOrderMark ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray()) +
               text.toUtf8();
    case TableEncoding::Latin1:
        return text.toLatin1();
    }
    // Reached only for a value outside the declared encodings.
    return {};
}

std::optional<double> parseDataNumber(const QString &text, bool decimalComma)
{
    const QChar decimal = decimalComma ? u',' : u'.';
    const QChar group = decimalComma ? u'.' : u',';
    QString s = text.trimmed();
    // A percent sign is only removed: "12%" gives 12, not 0.12.
    if (s.endsWith(u'%'))
        s.chop(1);
    if (s.startsWith(u'+'))
        s.remove(0, 1);
    if (s.startsWith(u'\u2212')) // the minus sign
        s[0] = u'-';
    QString plain;
    bool sawDecimal = false;
    int digitsSinceGroup = -1; // -1: no group separator yet
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Only ASCII digits count, so other scripts' digits fail the parse.
        if (c.isDigit() && c.unicode() < 128) {
            plain += c;
            if (digitsSinceGroup >= 0 && !sawDecimal)
                ++digitsSinceGroup;
        } else if (c == decimal && !sawDecimal) {
            // The digits after the last group separator must be exactly 3. For example, "1,234.5"
            // passes and gives 1234.5.
            if (digitsSinceGroup >= 0 && digitsSinceGroup != 3)
                return std::nullopt;
            sawDecimal = true;
            plain += u'.';
        } else if ((c == group || isGroupSpace(c)) && !sawDecimal && !plain.isEmpty() &&
                   plain != QLatin1String("-")) {
            if (digitsSinceGroup >= 0 && digitsSinceGroup != 3)
                return std::nullopt;
            digitsSinceGroup = 0;
        } else if (c == u'-' && i == 0) {
            plain += c;
        } else if ((c == u'e' || c == u'E') && !plain.isEmpty()) {
            plain += s.mid(i); // an exponent: the rest must be a whole number
            break;
        } else {
            return std::nullopt;
        }
    }
    // A number ending in a short group fails. For example, "12,34" with decimalComma false leaves
    // 2 digits and gives nothing.
    if (digitsSinceGroup >= 0 && !sawDecimal && digitsSinceGroup != 3)
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
