// SPDX-License-Identifier: GPL-3.0-or-later
// The two kinds of file the page folder is made of besides the engine's own: the user map
// file that hands the document to the engine, and pages filled from templates.
#pragma once

#include "result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <string>
#include <utility>

// The user map file is "ctv5.initUserMap(" + JSON + ");", without a byte-order mark and
// without a line break at the end.
extern const QByteArray kUserMapPrefix;
extern const QByteArray kUserMapSuffix;
QByteArray userMapFileBytes(const std::string &json);
// The JSON text of a user map file: after a leading byte-order mark and without trailing white
// space, the bytes after the prefix's length and before the last two, neither compared with
// what they should be; empty when the file is shorter than both.
QByteArray userMapJsonText(const QByteArray &fileBytes);

// Placeholders such as "%_PROJECT_ID_%" and their values, replaced in this order.
using PagePlaceholders = QList<std::pair<QString, QString>>;
// A page from a template: the template's own byte-order mark dropped, every occurrence of each
// placeholder replaced (case matters) over the result of the one before, written as UTF-8
// with a byte-order mark.
QByteArray fillPageTemplate(const QByteArray &templateBytes, const PagePlaceholders &values);
Result writePageFromTemplate(const QString &templatePath, const QString &outputPath,
                             const PagePlaceholders &values);
