// SPDX-License-Identifier: GPL-3.0-or-later
#include "colortheme.h"

#include "model/usermap.h"

namespace {

// One row per theme. Fills have room for four colours; the entries a row does not give are null
// pointers by aggregate initialisation, and colorTheme skips them.
struct ThemeRow
{
    const char *fills[4];
    const char *highlight;
    const char *background;
    const char *border;
};

// Theme number n reads row n - 1. Rows 1 to 10 give one fill, and rows 11 and 12 give four that
// cycle.
const ThemeRow kThemes[kColorThemeCount] = {
    {{"#6C98CE"}, "#1D508D", "#EEEEEE", "#FFFFFF"},
    {{"#51B737"}, "#FFCC00", "#EEEEEE", "#169416"},
    {{"#F1D741"}, "#C64006", "#E0EBEB", "#888888"},
    {{"#FDFACE"}, "#E98D8D", "#CCCCCC", "#C5BBB1"},
    {{"#E7E0D3"}, "#8D9FE9", "#BBCADD", "#666666"},
    {{"#C0AA94"}, "#469E0C", "#DDD7BB", "#A88868"},
    {{"#C1D74A"}, "#F76809", "#58AAB8", "#F5F8D3"},
    {{"#DFD097"}, "#F98639", "#1F5E9C", "#AA8855"},
    {{"#CDD99D"}, "#9E508E", "#FFFFFF", "#666666"},
    {{"#CCCCCC"}, "#FFB300", "#444444", "#FFFFFF"},
    {{"#F1A7A7", "#F1EAA7", "#DAEEAA", "#A7C5F1"}, "#FFFFFF", "#EEEEEE", "#666666"},
    {{"#83C453", "#FBD78F", "#F9BB59", "#DCE092"}, "#FFFFFF", "#EEEEEE", "#666666"},
};

TColor color(const char *hex)
{
    return ColorFromHex(QString::fromLatin1(hex));
}

} // namespace

std::optional<ColorTheme> colorTheme(int number)
{
    if (number < 1 || number > kColorThemeCount)
        return std::nullopt;
    const ThemeRow &row = kThemes[number - 1];
    ColorTheme theme;
    // Every row sets its first fill, so the list ends up with one or four colours and is never
    // empty. ApplyColorTheme relies on that for its modulo and for first().
    for (const char *fill : row.fills) {
        if (fill)
            theme.fills.append(color(fill));
    }
    theme.highlight = color(row.highlight);
    theme.background = color(row.background);
    theme.border = color(row.border);
    return theme;
}

std::optional<ThemePickerColors> ApplyColorTheme(TcvUserMap &userMap, int number)
{
    const std::optional<ColorTheme> theme = colorTheme(number);
    if (!theme)
        return std::nullopt;
    TcvMap &map = userMap.map;
    const int fillCount = static_cast<int>(theme->fills.size());
    for (int i = 0; i < map.geometry.Count(); ++i) {
        TcvGeometryItem *region = map.geometry.Items(i);
        // Regions take the fills in turn by their position in the list. With four fills, the
        // region at position 4 gets fills[0] again; with one fill, every region gets the same
        // colour.
        region->fill = theme->fills[i % fillCount];
        region->fill_mouseover = theme->highlight;
    }
    // Background and border are not set per region. The background goes to the map box style and
    // the border to the default geometry stroke that regions use.
    userMap.div.style.backgroundColor = theme->background;
    map.geometry_default.stroke = theme->border;
    // A cycling theme has no single fill, so the fill picker shows the first of its colours.
    return ThemePickerColors{theme->fills.first(), theme->highlight, theme->background,
                             theme->border};
}
