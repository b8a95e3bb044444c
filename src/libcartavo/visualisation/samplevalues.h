// SPDX-License-Identifier: GPL-3.0-or-later
// The made-up values a template gives its regions so that a visualisation shows something
// before any data is entered: finding the regions that still show them, and clearing them.
#pragma once

#include "base/result.h"

#include <QList>
#include <QString>

class TcvGeometryList;
class TcvUserMap;

// The template's own user map (maps/<M>/ctv5usermap_<M>.js), read without moving the
// program's demo value generator.
Result loadTemplateUserMap(const QString &templateFolder, int mapId, TcvUserMap &templateMap);

// The ids of the regions on which a switched-on visualisation shows the template's sample
// values, in the order of the document's region settings: the heat value of a region in the
// heat map, a bubble value, a pie's values or a group other than none that equal the
// template's. Regions left out (no data, 0, no values, group 0) never count.
QList<int> regionsShowingSampleValues(const TcvUserMap &document, const TcvUserMap &templateMap);

// Whether any region holds a heat, bubble, pie or group value that clearSampleValues would
// clear.
bool hasRegionValues(const TcvGeometryList &geometry);

// Clears, on every region, only the values that are still the template's own (heat, bubble,
// pie, group), so that data the user entered or imported stays. Returns how many regions
// changed.
int clearTemplateValues(TcvGeometryList &geometry, const TcvUserMap &templateMap);

// Takes every region out of the data: out of the heat map (disableHeatMap, heat value 0),
// bubble 0, no pie values, group 0.
void clearSampleValues(TcvGeometryList &geometry);
