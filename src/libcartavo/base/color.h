// SPDX-License-Identifier: GPL-3.0-or-later
// Colours and whole numbers as the files write them.
#pragma once

#include <QString>

#include <cstdint>

// Colours are 0x00BBGGRR integers (red in the low byte), as stored in every file we write.
using TColor = std::uint32_t;

constexpr TColor rgbColor(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

QString ColorToHex(TColor color); // "#RRGGBB"
TColor ColorFromHex(const QString &text);
int HexToInt(const QString &text); // lenient: non-hex digits count as 0

// Whole number text as read from member names and pixel values: optional sign and decimal
// digits only, within 32 bits.
bool parseWholeNumber(const QString &text, int &value);
