// SPDX-License-Identifier: GPL-3.0-or-later
#include "text.h"

const QByteArray kUtf8ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

QString JsonEscape(const QString &text)
{
    QString out;
    // The 8 extra characters leave room for a few escapes before the string must grow.
    out.reserve(text.size() + 8);
    char escape[6];
    for (const QChar ch : text) {
        // Only UTF-16 units below 128 are looked up. All others, surrogate halves included, are
        // copied as they are.
        const int length = ch.unicode() < 128 ? jsonEscapeSequence(ch.unicode(), escape) : 0;
        if (length)
            out += QLatin1String(escape, length);
        else
            out += ch;
    }
    return out;
}

int jsonEscapeSequence(unsigned c, char (&buffer)[6])
{
    // Printable ASCII passes through, except the quote, slash and backslash. Only codes 0 to 31
    // and those three reach the switch.
    if (c >= 32 && c != '"' && c != '/' && c != '\\')
        return 0;
    buffer[0] = '\\';
    switch (c) {
    case '\b':
        buffer[1] = 'b';
        return 2;
    case '\t':
        buffer[1] = 't';
        return 2;
    case '\n':
        buffer[1] = 'n';
        return 2;
    case '\f':
        buffer[1] = 'f';
        return 2;
    case '\r':
        buffer[1] = 'r';
        return 2;
    case '"':
    case '/':
    case '\\':
        buffer[1] = static_cast<char>(c);
        return 2;
    default:
        break;
    }
    static const char hex[] = "0123456789ABCDEF";
    buffer[1] = 'u';
    buffer[2] = '0';
    buffer[3] = '0';
    buffer[4] = hex[c >> 4];
    buffer[5] = hex[c & 15];
    return 6;
}

int IndexOfText(const QString &text, const QStringList &table)
{
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString StripPx(const QString &text)
{
    QString out = text;
    // Every "px" is removed wherever it stands, case ignored: "12PX" becomes "12", and the pair is
    // also taken out of the middle of words.
    out.remove(QStringLiteral("px"), Qt::CaseInsensitive);
    return out;
}

QString StripEnds(const QString &text)
{
    // The first and last characters are dropped whatever they are, so "ab" gives empty text.
    return text.size() < 2 ? QString() : text.mid(1, text.size() - 2);
}

QStringList SplitText(const QString &text, const QString &separator)
{
    QStringList items;
    // With no separator the whole text is one item. Empty text gives no items at all.
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            items.append(text);
        return items;
    }
    const bool tab = separator == QStringLiteral("\t");
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype at = text.indexOf(separator, from);
        if (at < 0) {
            items.append(text.mid(from));
            break;
        }
        items.append(text.mid(from, at - from));
        from = at + separator.size();
        // Only a tab separator at the very end adds an empty last field: "a\tb\t" gives a, b and
        // "", but "a,b," gives only a and b.
        if (from >= text.size() && tab)
            items.append(QString());
    }
    return items;
}

QByteArray TextToUtf16Bytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar ch : text) {
        // Low byte first (little-endian), with no byte-order mark.
        bytes.append(static_cast<char>(ch.unicode() & 0xFF));
        bytes.append(static_cast<char>(ch.unicode() >> 8));
    }
    return bytes;
}

QString Unquote(const QString &field)
{
    QString s = field;
    // Doubled quotes are collapsed first. The outer quotes are then stripped, pair by pair, only
    // when the collapsed text is longer than two characters: "\"abc\"" gives abc, while "\"\""
    // collapses to a single quote and stays that way.
    s.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (s.size() > 2) {
        while (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
            s = s.mid(1, s.size() - 2);
    }
    return s;
}

QByteArray withoutByteOrderMark(const QByteArray &bytes)
{
    // Only one mark at the very start is removed.
    return bytes.startsWith(kUtf8ByteOrderMark) ? bytes.mid(kUtf8ByteOrderMark.size()) : bytes;
}
