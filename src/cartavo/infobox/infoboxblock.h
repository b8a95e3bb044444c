// SPDX-License-Identifier: GPL-3.0-or-later
// The infobox block: what the infobox wizard writes (a layout, a text and a picture) as HTML
// with comment markers around each part, so that the wizard can read its own output back.
// Content without the leading block marker is free HTML.
#pragma once

#include <QString>

class TcvInfoboxBlockItem
{
public:
    // 0 text only, 1 image only, 2 image left, 3 image right, 4 image on top, 5 image below.
    int layout = 2;
    QString text;
    QString image; // file name in the media folder
    double width = 0;
    double height = 0;
};

namespace InfoboxBlock {

extern const QString kMarker;      // <!--IBLOCK-->
extern const QString kMediaPrefix; // %_BASE_%mapmedia/

bool isBlock(const QString &html);

// The wizard's result: the marker, then the block; only the marker when the block has
// neither text nor picture.
QString build(const TcvInfoboxBlockItem &block);

// Reads a block; parts that are missing keep the defaults (layout 2, nothing else).
TcvInfoboxBlockItem read(const QString &html);

// What the wizard is given: a block as it is, free HTML as the text of a layout-2 block.
QString forWizard(const QString &html);

} // namespace InfoboxBlock
