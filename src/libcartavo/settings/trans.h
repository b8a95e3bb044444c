// SPDX-License-Identifier: GPL-3.0-or-later
// The program's translatable texts that are not control properties: file dialog filters,
// messages and other strings, numbered as the language files number them.
#pragma once

#include <QString>
#include <QStringList>

class TdsLocalization;

namespace Trans {

constexpr int kFilterCount = 20;
constexpr int kMessageCount = 100;
constexpr int kStringCount = 150;

// Resets the three tables to their English built-in texts.
void InitTexts();
// InitTexts, then every entry from the translation where it has a text.
void translateTexts(const TdsLocalization &localization);

QString Filter(int number);
QString Message(int number);
QString String(int number);

QString builtInFilter(int number);
QString builtInMessage(int number);
QString builtInString(int number);

// Fills each "%s" in turn with the next argument; missing arguments leave "%s" empty.
QString Format(const QString &text, const QStringList &args);

// The line break passed for "%s" in messages that break a line.
QString lineBreak();

// Strings item 108 with its placeholders filled: two line breaks for the fourth, one for
// the others.
QString dataFileFormatText();

} // namespace Trans
