// SPDX-License-Identifier: GPL-3.0-or-later
// The twelve map colour themes: region fill and highlight, map background and region border.
#pragma once

#include "base/color.h"

#include <QList>

#include <optional>

class TcvUserMap;

struct ColorTheme
{
    QList<TColor> fills; // one colour, or several given to the regions in turn
    TColor highlight = 0;
    TColor background = 0;
    TColor border = 0;
};

// The colours the editor's four pickers above the map show after a theme.
struct ThemePickerColors
{
    TColor fill = 0; // the first fill of a cycling theme
    TColor highlight = 0;
    TColor background = 0;
    TColor border = 0;
};

constexpr int kColorThemeCount = 12;

// Theme 1 to 12, or nothing.
std::optional<ColorTheme> colorTheme(int number);

// Writes the theme into every region's fill and fill_mouseover (cycling themes by the
// region's position), the map box background and the region border. A number outside 1 to
// 12 changes nothing and gives nothing.
std::optional<ThemePickerColors> ApplyColorTheme(TcvUserMap &userMap, int number);
