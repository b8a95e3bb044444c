// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers: the JSON escapes of the page texts, names in tables, delimited fields and the
// UTF-8 byte-order mark.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Escapes text for the hand-built JSON texts sent to the page (\/ included, upper-case \u).
QString JsonEscape(const QString &text);

// The escape of a character below 128 in JSON text: \b \t \n \f \r \" \/ \\, or \u00XX (upper
// case) for other control characters. Writes it into buffer and returns its length; 0 when the
// character stands as it is. The page texts and the file writer share it.
int jsonEscapeSequence(unsigned character, char (&buffer)[6]);

// Position of the first entry equal to text ignoring case, or -1.
int IndexOfText(const QString &text, const QStringList &table);

QString StripPx(const QString &text);
QString StripEnds(const QString &text);

QStringList SplitText(const QString &text, const QString &separator);
QByteArray TextToUtf16Bytes(const QString &text);
QString Unquote(const QString &field);

// EF BB BF
extern const QByteArray kUtf8ByteOrderMark;
// The bytes without a leading UTF-8 byte-order mark.
QByteArray withoutByteOrderMark(const QByteArray &bytes);
