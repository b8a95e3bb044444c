// SPDX-License-Identifier: GPL-3.0-or-later
#include "color.h"

QString ColorToHex(TColor color)
{
    const auto two = [](unsigned v) {
        return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    // Red comes from the low byte: rgbColor(255, 128, 0) is 0x0080FF and prints "#FF8000".
    return QLatin1Char('#') + two(color) + two(color >> 8) + two(color >> 16);
}

TColor ColorFromHex(const QString &text)
{
    // Characters 2-7 hold RRGGBB; join them as BBGGRR. Missing characters are simply absent.
    const auto part = [&text](int from) {
        return text.mid(from, 2);
    };
    // "#FF8000" joins "00", "80" and "FF" into 0x0080FF; "#FF" alone gives 0xFF, red only.
    return static_cast<TColor>(HexToInt(part(5) + part(3) + part(1)));
}

int HexToInt(const QString &text)
{
    std::uint32_t value = 0;
    std::uint32_t place = 1;
    // Digits are read from the right; past eight digits place wraps to 0, so only the last eight
    // digits count.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text.at(i).unicode();
        std::uint32_t digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        value += digit * place;
        place *= 16;
    }
    return static_cast<int>(value);
}

bool parseWholeNumber(const QString &text, int &value)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    // Out-of-range text fails here, so results stay within int; value is left untouched on any
    // failure.
    if (!ok)
        return false;
    // QString::toInt accepts surrounding blanks; member names and pixel values do not.
    for (const QChar ch : text) {
        // " 12" passes toInt but fails here on the blank.
        if (!(ch.isDigit() || ch == QLatin1Char('-') || ch == QLatin1Char('+')))
            return false;
    }
    value = v;
    return true;
}
