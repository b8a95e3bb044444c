// SPDX-License-Identifier: GPL-3.0-or-later
#include "infoboxblock.h"

#include <QLocale>

namespace InfoboxBlock {

// Any content containing this marker anywhere is treated as a block by isBlock. The media prefix
// is a placeholder that the preview replaces with the map's real media folder.
const QString kMarker = QStringLiteral("<!--IBLOCK-->");
const QString kMediaPrefix = QStringLiteral("%_BASE_%mapmedia/");

namespace {

// Each pair surrounds one part of the block, so read() can cut it out again with between().
const QString kBlockStart = QStringLiteral("<!--IBBLOCKS-->");
const QString kBlockEnd = QStringLiteral("<!--IBBLOCKE-->");
const QString kTextStart = QStringLiteral("<!--IBTEXTS-->");
const QString kTextEnd = QStringLiteral("<!--IBTEXTE-->");
const QString kImageStart = QStringLiteral("<!--IBIMAGES-->");
const QString kImageEnd = QStringLiteral("<!--IBIMAGEE-->");

QString layoutMarker(int layout)
{
    // For example, layout 3 gives "<!--IBLAYOUT:3-->".
    return QStringLiteral("<!--IBLAYOUT:%1-->").arg(layout);
}

QString number(double value)
{
    // Writes the shortest form that reads back the same, so 120.0 becomes "120" and 0.5 stays
    // "0.5".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The text between the first start and the first end after it; empty when either is missing.
QString between(const QString &text, const QString &start, const QString &end)
{
    const int from = text.indexOf(start);
    if (from < 0)
        return {};
    // The end is searched only after the start marker, so a marker cannot end its own part.
    const int to = text.indexOf(end, from + start.size());
    if (to < 0)
        return {};
    return text.mid(from + start.size(), to - from - start.size());
}

QString textPart(const TcvInfoboxBlockItem &block)
{
    // Layout 1 is image only, and text made of blanks only is left out too.
    if (block.layout == 1 || block.text.trimmed().isEmpty())
        return {};
    const QString marked = kTextStart + block.text + kTextEnd;
    // The margin is the image width plus 5, so the text clears the floating image. For example,
    // width 100 with layout 2 gives margin-left:105px.
    const QString margin = number(block.width + 5);
    switch (block.layout) {
    case 0:
        return marked;
    case 2:
        return QStringLiteral("<div style=\"margin-left:%1px\">%2</div>").arg(margin, marked);
    case 3:
        return QStringLiteral("<div style=\"margin-right:%1px\">%2</div>").arg(margin, marked);
    default:
        return QStringLiteral("<div>%1</div>").arg(marked);
    }
}

QString imagePart(const TcvInfoboxBlockItem &block)
{
    // Layout 0 is text only. Layouts 4 and 5 keep an empty style, so their image does not float.
    if (block.layout == 0 || block.image.isEmpty())
        return {};
    QString style;
    if (block.layout == 2)
        style = QStringLiteral("float:left;padding: 0px 5px 0px 0px");
    else if (block.layout == 3)
        style = QStringLiteral("float:right;padding: 0px 0px 0px 5px");
    // The attributes are written in the order src, width, height, and read() relies on that order
    // to find each value.
    return kImageStart +
           QStringLiteral("<img style=\"%1\" src=\"%2\" width=\"%3\" height=\"%4\" />")
               .arg(style, kMediaPrefix + block.image, number(block.width), number(block.height)) +
           kImageEnd;
}

} // namespace

bool isBlock(const QString &html)
{
    return html.contains(kMarker);
}

QString build(const TcvInfoboxBlockItem &block)
{
    const QString text = textPart(block);
    const QString image = imagePart(block);
    // An empty block collapses to the marker, which InfoboxEditor::storedForm then stores as an
    // empty infobox.
    if (text.isEmpty() && image.isEmpty())
        return kMarker;
    QString body;
    // Layout 5 puts the text before the image and layout 4 the image before the text. The other
    // layouts put image then text inside a left-floating div.
    if (block.layout == 5)
        body = QStringLiteral("<div style=\"clear:float\"><div>%1</div>%2</div>").arg(text, image);
    else if (block.layout == 4)
        body = QStringLiteral("<div style=\"clear:float\">%1<div>%2</div></div>").arg(image, text);
    else
        body = QStringLiteral("<div style=\"clear:float\"><div style=\"float:left\">%1%2</div>"
                              "</div>")
                   .arg(image, text);
    return kMarker + kBlockStart + layoutMarker(block.layout) + body + kBlockEnd;
}

TcvInfoboxBlockItem read(const QString &html)
{
    TcvInfoboxBlockItem block;
    const QString inner = between(html, kBlockStart, kBlockEnd);
    if (inner.isEmpty())
        return block;
    // The first of the layouts 0 to 5 whose marker is present wins. Without any layout marker, the
    // default layout 2 stays.
    for (int layout = 0; layout <= 5; ++layout) {
        if (inner.contains(layoutMarker(layout))) {
            block.layout = layout;
            break;
        }
    }
    block.text = between(inner, kTextStart, kTextEnd);
    const QString image = between(inner, kImageStart, kImageEnd);
    if (!image.isEmpty()) {
        block.image = between(image, QStringLiteral("src=\""), QStringLiteral("\" width"));
        block.image.remove(kMediaPrefix);
        block.width =
            between(image, QStringLiteral("width=\""), QStringLiteral("\" height")).toDouble();
        block.height =
            between(image, QStringLiteral("height=\""), QStringLiteral("\" />")).toDouble();
    }
    return block;
}

QString forWizard(const QString &html)
{
    if (isBlock(html))
        return html;
    // Free HTML becomes the text of a layout-2 block without an image, so textPart later gives it
    // a margin of 0 + 5 = 5 px.
    return kMarker + kBlockStart + layoutMarker(2) + kTextStart + html + kTextEnd + kBlockEnd;
}

} // namespace InfoboxBlock
