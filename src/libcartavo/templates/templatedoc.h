// SPDX-License-Identifier: GPL-3.0-or-later
// The starting user map of a template: the program's defaults with the look every template
// starts with, every region titled by its name, and colour theme 1.
#pragma once

#include <QByteArray>
#include <QString>

class TcvRegionList;

struct TemplateDocSettings
{
    int mapId = 0;
    QString title;
    QString subtitle;
    int width = 960;
    int height = 600;
    double zoom = 1;
    double lat = 0;
    double lng = 0;
};

// The text of ctv5usermap_N.js (compact) for the regions in their list order.
QByteArray templateUserMapFile(const TemplateDocSettings &settings, const TcvRegionList &regions);
