// SPDX-License-Identifier: GPL-3.0-or-later
// Small template folders as map packages hold them.
#pragma once

#include "../project/fixtures.h"

namespace PackageFixtures {

inline QByteArray userMap(int id)
{
    const QByteArray n = QByteArray::number(id);
    return "ctv5.initUserMap({\"id\":" + n + ",\"title\":\"Tiny " + n + "\",\"map\":{\"id\":" + n +
           "}});";
}

// Template id's folder with its three data files and a thumbnail; version marks the map file.
inline QList<ProjectFixtures::ArchiveEntry> templateEntries(int id, const QByteArray &version = "1")
{
    const QByteArray n = QByteArray::number(id);
    return {{n + "/", {}},
            {n + "/ctv5usermap_" + n + ".js", userMap(id)},
            {n + "/ctv5map_" + n + ".js", "ctv5.registerMap({\"id\":" + n + ",\"title\":\"v" +
                                              version + "\",\"topology\":{}});"},
            {n + "/ctv5mapdata_" + n + ".js",
             "{\"id\":" + n + ",\"geometry\":{\"1\":{\"name\":\"A\",\"abbr\":\"A\"}}}"},
            {n + "/thumb.jpg", "\xFF\xD8\xFF thumbnail"}};
}

} // namespace PackageFixtures

Q_DECLARE_METATYPE(ProjectFixtures::ArchiveEntry)
