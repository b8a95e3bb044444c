// SPDX-License-Identifier: GPL-3.0-or-later
// The user guide shipped with the program (help/ in the program folder): one page per window,
// named after the window's object name, and a start page (index.html) for every window the
// guide has no page for.
#pragma once

#include <QString>
#include <QUrl>

namespace HelpPages {

// The guide's folder: help/ beside the program, else share/cartavo/help of an installed
// program; empty when there is none.
QString guideFolder(const QString &programFolder);
// The page for a window ("frmWizard"), or the start page.
QUrl pageFor(const QString &programFolder, const QString &windowName);
// Opens that page in the user's browser; false when the guide is missing.
bool open(const QString &programFolder, const QString &windowName);

} // namespace HelpPages
