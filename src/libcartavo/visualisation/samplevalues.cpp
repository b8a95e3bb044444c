// SPDX-License-Identifier: GPL-3.0-or-later
#include "samplevalues.h"

#include "base/files.h"
#include "model/project.h"

// Loading uses a separate project, so the open document is untouched. The template map changes
// only when the read succeeds, and the random state is restored either way.
Result loadTemplateUserMap(const QString &templateFolder, int mapId, TcvUserMap &templateMap)
{
    // Reading makes region settings, which draw demo values; the next new region of the
    // document must get the values it would have had without this look.
    const std::uint32_t state = DemoRandom::state();
    TcvProject reader;
    const Result read = reader.LoadUserMap(UserMapFileName(templateFolder, mapId, true));
    if (read)
        templateMap = *reader.UserMap; // copying makes region settings too
    DemoRandom::setState(state);
    return read;
}

namespace {

// Which of a region's values are still the template's own. Values that show nothing (left out
// of the heat map, bubble 0, no pie, group 0) never count.
struct TemplateValues
{
    bool heat = false;
    bool bubble = false;
    bool pie = false;
    bool group = false;
};

// A value counts as the template's only when the region's own value shows something and equals the
// template's. For heat, both regions must take part in the heat map. Two bubble values of 0, for
// example, do not count.
TemplateValues templateValuesOf(const TcvGeometryItem &item, const TcvGeometryItem &given)
{
    return {!item.disableHeatMap && !given.disableHeatMap && item.heatvalue == given.heatvalue,
            item.bubblevalue != 0 && item.bubblevalue == given.bubblevalue,
            !item.pievalue.trimmed().isEmpty() && item.pievalue == given.pievalue,
            item.group != 0 && item.group == given.group};
}

} // namespace

// Only layers enabled on the document are checked. Hidden regions and regions missing from the
// template are skipped, and the ids of the rest are returned in document order.
QList<int> regionsShowingSampleValues(const TcvUserMap &document, const TcvUserMap &templateMap)
{
    const TcvMap &map = document.map;
    const bool heat = map.heatmap.enable;
    const bool bubbles = map.bubblemap.enable;
    const bool pies = map.piechart.enable;
    const bool groups = map.grouphighlight.enable;
    QList<int> ids;
    if (!heat && !bubbles && !pies && !groups)
        return ids;
    const TcvGeometryList &sample = templateMap.map.geometry;
    for (int i = 0; i < map.geometry.Count(); ++i) {
        const TcvGeometryItem &item = *map.geometry.Items(i);
        const TcvGeometryItem *given = sample.Find(item.id);
        if (!given || item.hidden)
            continue;
        const TemplateValues same = templateValuesOf(item, *given);
        if ((heat && same.heat) || (bubbles && same.bubble) || (pies && same.pie) ||
            (groups && same.group))
            ids.append(item.id);
    }
    return ids;
}

// A region with its heat map enabled counts as having a value even when its heat value is 0.
bool hasRegionValues(const TcvGeometryList &geometry)
{
    for (int i = 0; i < geometry.Count(); ++i) {
        const TcvGeometryItem &item = *geometry.Items(i);
        if (!item.disableHeatMap || item.heatvalue != 0 || item.bubblevalue != 0 ||
            !item.pievalue.isEmpty() || item.group != 0)
            return true;
    }
    return false;
}

// Only values equal to the template's are cleared, including those of hidden regions. Clearing the
// heat value also leaves the region out of the heat map. The count is the number of regions with
// at least one value cleared.
int clearTemplateValues(TcvGeometryList &geometry, const TcvUserMap &templateMap)
{
    const TcvGeometryList &sample = templateMap.map.geometry;
    int changed = 0;
    for (int i = 0; i < geometry.Count(); ++i) {
        TcvGeometryItem &item = *geometry.Items(i);
        const TcvGeometryItem *given = sample.Find(item.id);
        if (!given)
            continue;
        const TemplateValues same = templateValuesOf(item, *given);
        if (same.heat) {
            item.heatvalue = 0;
            item.disableHeatMap = true;
        }
        if (same.bubble)
            item.bubblevalue = 0;
        if (same.pie)
            item.pievalue.clear();
        if (same.group)
            item.group = 0;
        changed += (same.heat || same.bubble || same.pie || same.group) ? 1 : 0;
    }
    return changed;
}

// Every region is reset, whether or not its values came from a template.
void clearSampleValues(TcvGeometryList &geometry)
{
    for (int i = 0; i < geometry.Count(); ++i) {
        TcvGeometryItem &item = *geometry.Items(i);
        item.heatvalue = 0;
        item.disableHeatMap = true;
        item.bubblevalue = 0;
        item.pievalue.clear();
        item.group = 0;
    }
}
