// SPDX-License-Identifier: GPL-3.0-or-later
// The icon chooser's content without its window: which icons each entry of its category
// list shows, the page that shows them, and importing the user's own icons.
#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TcvIconCategoryList;

namespace IconChooser {

// Entries of the category list: three fixed ones, then one per icon category.
enum FixedEntry { AllIcons = 0, Recent = 1, CustomIcons = 2, FirstCategory = 3 };

// The entry to open on for a remembered index: -1 or an index past the last entry opens the
// first icon category (or All Icons when there is none).
int startEntry(int categoryIndex, int categoryCount);

// The icon names an entry shows. iconFolder is the page folder's copy of mapicons/.
QStringList iconNames(int entry, const QString &iconFolder, const QStringList &recentIcons,
                      const TcvIconCategoryList &categories);

// One <li> line (ending in CR LF) per icon; the icon's name is its element id.
QString iconListLines(const QStringList &names, const QString &iconFolder);

// The page template markerlist.txt with its placeholders filled, as UTF-8 with a byte-order
// mark.
QByteArray iconPage(const QByteArray &templateUtf8, int browserWidth, const QString &iconLines);

// Copies each file under its own name into every target folder (created when missing),
// replacing files of the same name. Returns how many files were copied everywhere.
int importIcons(const QStringList &files, const QStringList &targetFolders);

} // namespace IconChooser
