// SPDX-License-Identifier: GPL-3.0-or-later
#include "templatedoc.h"

#include "base/color.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/usermap.h"
#include "visualisation/colortheme.h"

namespace {

// The look a template starts with where it differs from the document's own defaults: a
// plain map box, a light infobox that fits its content, grey zoom buttons, thin borders and
// small upright abbreviations. Region and box colours come from theme 1 afterwards.
void applyTemplateLook(TcvUserMap &doc)
{
    TcvInfoboxStyle &infobox = doc.infobox.style;
    infobox.autoWidth = true;
    infobox.autoHeight = true;
    infobox.padding = 8;
    infobox.borderColor = rgbColor(0x99, 0x99, 0x99);
    infobox.opacity = 0.95;
    infobox.boxShadow = TcvBoxShadow(3, 3, 6, 0);
    infobox.boxShadow.color = rgbColor(0x66, 0x66, 0x66);

    TcvDivStyle &box = doc.div.style;
    box.borderColor = rgbColor(0xCC, 0xCC, 0xCC);
    box.opacity = 1;
    box.boxShadow = TcvBoxShadow(0, 0, 0, 0);

    TcvZoomSettingStyle &buttons = doc.map.zoom_setting.style;
    buttons.backgroundColor = rgbColor(0xFF, 0xFF, 0xFF);
    buttons.borderColor = rgbColor(0x99, 0x99, 0x99);
    buttons.symbolColor = rgbColor(0x67, 0x89, 0xCC);

    TcvGeometryDefault &regions = doc.map.geometry_default;
    regions.stroke_width = 1;
    regions.geometryAbbreviation.style.fontSize = 10;
    regions.geometryAbbreviation.style.fontStyle = QStringLiteral("normal");
}

} // namespace

QByteArray templateUserMapFile(const TemplateDocSettings &settings, const TcvRegionList &regions)
{
    TcvProject project;
    TcvUserMap &doc = *project.UserMap;
    doc.id = settings.mapId;
    doc.title = settings.title;
    doc.subtitle = settings.subtitle;
    doc.map.id = settings.mapId;
    doc.map.zoom = settings.zoom;
    doc.map.lat = settings.lat;
    doc.map.lng = settings.lng;
    doc.map.zoom_setting.init.zoom = settings.zoom;
    doc.map.zoom_setting.init.lat = settings.lat;
    doc.map.zoom_setting.init.lng = settings.lng;
    doc.div.style.width = settings.width;
    doc.div.style.height = settings.height;
    applyTemplateLook(doc);
    // Every region gets its settings, with its name as title and the demo values drawn in
    // the order of the template's region list.
    for (const auto &region : regions)
        doc.map.geometry.GetOrAdd(region->id)->title = region->name;
    ApplyColorTheme(doc, 1);
    project.CompactJSON = true;
    return project.userMapFileContent();
}
