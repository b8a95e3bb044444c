// SPDX-License-Identifier: GPL-3.0-or-later
#include "boxstyle.h"

// Each list is in the order of its enumeration in boxstyle.h, so the name at position i matches
// the enumerator whose value is i.
const QStringList kBorderStyleNames = {QStringLiteral("none"), QStringLiteral("solid"),
                                       QStringLiteral("dashed"), QStringLiteral("dotted")};
const QStringList kInfoboxShowNames = {QStringLiteral("onmouseover"),
                                       QStringLiteral("onmouseclick")};
const QStringList kWordWrapNames = {QStringLiteral("normal"), QStringLiteral("break-word")};
const QStringList kOverflowNames = {QStringLiteral("visible"), QStringLiteral("hidden"),
                                    QStringLiteral("scroll"), QStringLiteral("auto"),
                                    QStringLiteral("inherit")};

namespace {

// Splits like a comma-delimited list where blanks also separate: runs of blanks count once,
// two commas in a row give an empty part, a part starting with a quote runs to the closing one.
QStringList splitCssParts(const QString &text)
{
    // Blanks are any code unit at or below space, control characters included. For example, "1px
    // 2px,,#fff" gives "1px", "2px", "", "#fff", and a trailing comma as in "a," adds one empty
    // part. Inside quotes a doubled quote gives one quote, and an unclosed quote takes the rest of
    // the text.
    QStringList parts;
    const auto isBlank = [](QChar c) {
        return c.unicode() <= u' ';
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text.at(i)))
        ++i;
    while (i < n) {
        QString part;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        part += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                part += text.at(i++);
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(text.at(i)) && text.at(i) != QLatin1Char(','))
                ++i;
            part = text.mid(start, i - start);
        }
        parts.append(part);
        while (i < n && isBlank(text.at(i)))
            ++i;
        if (i < n && text.at(i) == QLatin1Char(',')) {
            if (i + 1 == n)
                parts.append(QString());
            do {
                ++i;
            } while (i < n && isBlank(text.at(i)));
        }
    }
    return parts;
}

int pixelValue(const QString &part)
{
    int value = 0;
    // A part that parseWholeNumber rejects after StripPx counts as 0 instead of leaving the field
    // as it was.
    return parseWholeNumber(StripPx(part), value) ? value : 0;
}

} // namespace

QString TcvBoxShadow::cssText() const
{
    // Offsets 2 and 3 with no blur or spread give "2px 3px 0px 0px ", then the colour text and an
    // optional " inset".
    QString css =
        QStringLiteral("%1px %2px %3px %4px ").arg(offsetX).arg(offsetY).arg(blur).arg(spread);
    css += ColorToHex(color);
    if (inset)
        css += QStringLiteral(" inset");
    return css;
}

void TcvBoxShadow::readCssText(const QString &css)
{
    QString text = css.toLower().trimmed();
    if (text == QStringLiteral("none"))
        return;
    // The keyword may stand anywhere. Removing it leaves blanks that splitCssParts skips, so
    // "inset 2px 3px" splits to "2px", "3px".
    const bool hasInset = text.contains(QStringLiteral("inset"));
    text.remove(QStringLiteral("inset"));
    const QStringList parts = splitCssParts(text);
    // Returning here keeps every field as it was, inset included.
    if (parts.size() < 2)
        return;
    inset = hasInset;
    offsetX = pixelValue(parts.at(0));
    offsetY = pixelValue(parts.at(1));
    // Parts 3 and 4 are a length when they hold "px", else a colour when they hold "#".
    for (int i = 2; i < 4 && i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // A field whose part is missing or holds neither keeps its earlier value. "2px 3px #f00"
        // takes the colour from the third part and leaves blur and spread alone, while "2px 3px
        // 4px 5px #abc" sets blur 4 and spread 5.
        if (part.contains(QStringLiteral("px")))
            (i == 2 ? blur : spread) = pixelValue(part);
        else if (part.contains(QLatin1Char('#')))
            color = ColorFromHex(part);
    }
    // The fifth part is read as a colour without checking for "#".
    if (parts.size() > 4)
        color = ColorFromHex(parts.at(4));
}

void TcvBoxShadow::readFrom(const Json &style, JsonReadState &state)
{
    const auto it = style.find("boxShadow");
    // A style without the key leaves the shadow unchanged, and a non-string value is reported to
    // state and changes nothing either.
    if (it == style.end())
        return;
    if (it->is_string())
        readCssText(jsonString(*it));
    else
        state.fail(QStringLiteral("boxShadow"), QStringLiteral("the value is not a string"));
}

void TcvBoxShadow::SaveToJSON(Json *style) const
{
    // A null style writes nothing; an existing "boxShadow" value is replaced.
    if (style)
        (*style)["boxShadow"] = cssText().toStdString();
}
