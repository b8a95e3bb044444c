// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptionedits.h"

namespace DescriptionEdits {

// Replaces [start, end) with before, the selected text and after, and puts the caret at start plus
// the length of before. For example, with text "abc", start 1, end 2, before "<b>" and after
// "</b>", the replacement is "<b>b</b>" and the caret is 4, just before the "b".
DescriptionEdit wrap(const QString &text, int start, int end, const QString &before,
                     const QString &after)
{
    return {start, end, before + text.mid(start, end - start) + after, start + int(before.size())};
}

DescriptionEdit unorderedList(const QString &text, int start, int end)
{
    const QString open = QStringLiteral("<ul><li>");
    // With no selection, a one-item skeleton is inserted and the caret lands inside the empty
    // item, at start + 9, which is the length of "<ul>\n<li>".
    if (start == end) {
        const QString list = QStringLiteral("<ul>\n<li></li>\n</ul>");
        return {start, end, list, start + int(QStringLiteral("<ul>\n<li>").size())};
    }
    QString lines = text.mid(start, end - start);
    const bool endsWithBreak = lines.endsWith(QLatin1Char('\n'));
    if (endsWithBreak)
        lines.chop(1);
    // Each remaining break splits two items. For example, "a\nb\n" becomes "a\nb" after the chop,
    // then "<ul><li>a</li>\n<li>b</li></ul>" followed by the kept "\n".
    lines.replace(QLatin1Char('\n'), QStringLiteral("</li>\n<li>"));
    return {start, end,
            open + lines + QStringLiteral("</li></ul>") +
                (endsWithBreak ? QStringLiteral("\n") : QString()),
            start + int(open.size())};
}

std::optional<DescriptionEdit> clearTag(const QString &text, int caret)
{
    if (caret <= 0)
        return std::nullopt;
    // The search starts at caret - 1, so the '>' found ends at or before the caret, and afterTag
    // is never past it.
    const int close = text.lastIndexOf(QLatin1Char('>'), caret - 1);
    if (close < 0)
        return std::nullopt;
    const int open = text.lastIndexOf(QLatin1Char('<'), close);
    if (open < 0)
        return std::nullopt;
    // The name runs up to whitespace, '/' or the '>'. A closing tag such as "</b>" yields an empty
    // name and is left alone, and "<br/>" yields "br".
    int nameEnd = open + 1;
    while (nameEnd < close && !text[nameEnd].isSpace() && text[nameEnd] != QLatin1Char('/'))
        ++nameEnd;
    const QString name = text.mid(open + 1, nameEnd - open - 1);
    if (name.isEmpty())
        return std::nullopt;
    const int afterTag = close + 1;
    if (name.compare(QLatin1String("br"), Qt::CaseInsensitive) == 0)
        return DescriptionEdit{open, afterTag, QString(), open + std::max(0, caret - afterTag)};
    const QString closing = QStringLiteral("</") + name + QLatin1Char('>');
    // The closing tag is only searched from the caret on, case-insensitively. For example, with
    // "<b>hi</b>" and caret 4, open is 0, closingAt is 5, the range [0, 9) becomes "hi" and the
    // caret becomes 0 + (4 - 3) = 1.
    const int closingAt = text.indexOf(closing, caret, Qt::CaseInsensitive);
    if (closingAt < 0)
        return std::nullopt;
    return DescriptionEdit{open, closingAt + int(closing.size()),
                           text.mid(afterTag, closingAt - afterTag),
                           open + std::max(0, caret - afterTag)};
}

QString attributeValue(const QString &value)
{
    // Qt turns &, <, > and the double quote into entities, so the value cannot close a
    // double-quoted attribute.
    return value.toHtmlEscaped();
}

} // namespace DescriptionEdits
