// SPDX-License-Identifier: GPL-3.0-or-later
#include "samplevalues.h"

#include "base/files.h"
#include "model/project.h"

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
        const bool shows =
            (heat && !item.disableHeatMap && !given->disableHeatMap &&
             item.heatvalue == given->heatvalue) ||
            (bubbles && item.bubblevalue != 0 && item.bubblevalue == given->bubblevalue) ||
            (pies && !item.pievalue.trimmed().isEmpty() && item.pievalue == given->pievalue) ||
            (groups && item.group != 0 && item.group == given->group);
        if (shows)
            ids.append(item.id);
    }
    return ids;
}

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

int clearTemplateValues(TcvGeometryList &geometry, const TcvUserMap &templateMap)
{
    const TcvGeometryList &sample = templateMap.map.geometry;
    int changed = 0;
    for (int i = 0; i < geometry.Count(); ++i) {
        TcvGeometryItem &item = *geometry.Items(i);
        const TcvGeometryItem *given = sample.Find(item.id);
        if (!given)
            continue;
        bool cleared = false;
        if (!item.disableHeatMap && !given->disableHeatMap && item.heatvalue == given->heatvalue) {
            item.heatvalue = 0;
            item.disableHeatMap = true;
            cleared = true;
        }
        if (item.bubblevalue != 0 && item.bubblevalue == given->bubblevalue) {
            item.bubblevalue = 0;
            cleared = true;
        }
        if (!item.pievalue.trimmed().isEmpty() && item.pievalue == given->pievalue) {
            item.pievalue.clear();
            cleared = true;
        }
        if (item.group != 0 && item.group == given->group) {
            item.group = 0;
            cleared = true;
        }
        changed += cleared ? 1 : 0;
    }
    return changed;
}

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
