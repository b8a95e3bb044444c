// SPDX-License-Identifier: GPL-3.0-or-later
// The template catalogue: the template folders found in maps/, their categories from
// category.js and the identifiers of installed packages from installedmap.js.
#pragma once

#include "model/fields.h"
#include "base/result.h"

#include <QString>

class TcvTemplateItem
{
public:
    int id = 0; // the folder name
    QString title;
    QString subtitle;
    bool deprecated = false;
};

class TcvTemplateList : public ItemList<TcvTemplateItem>
{
public:
    // Clears the list, then adds every sub-folder N holding ctv5usermap_N.js with a "title".
    // Folders are taken in name order so that every platform lists them alike.
    void LoadFromFolder(const QString &folder);
    TcvTemplateItem *FindById(int id) const { return Find(id); }
    int IndexOfId(int id) const { return IndexOf(id); }
};

class TcvTemplateCategory
{
public:
    int id = 0;
    QString name;
    QString templates; // expanded: identifiers joined by ","
};

class TcvTemplateCategoryList : public ItemList<TcvTemplateCategory>
{
public:
    // Merges the categories of category.js; a missing file or one without a JSON object
    // leaves the list as it was. Ranges stop at the largest template id (of the template
    // list, loaded first); a category whose id is not a 32-bit integer is skipped.
    void LoadFromFile(const QString &fileName, int largestTemplateId);
    TcvTemplateCategory *FindById(int id) const { return Find(id); }
    int IndexOfId(int id) const { return IndexOf(id); }
};

// "Update Map in Project": copies ctv5map_N.js and ctv5mapdata_N.js of template N from the
// template folder (maps/) into the page folder, replacing the copies there. True when both
// copies succeed; a failed copy leaves the page folder's file as it was.
bool updateMapFiles(const QString &mapsFolder, int mapId, const QString &pageFolder);

// "1,5-8,12" gives "1,5,6,7,8,12"; a range whose end is below its start gives an empty element.
// A range stops at largestId.
QString expandTemplateRanges(const QString &text, int largestId);

class TcvInstalledItem
{
public:
    int id = 0;
};

class TcvInstalledList : public ItemList<TcvInstalledItem>
{
public:
    // Adds the identifiers of installedmap.js that are not yet in the list.
    void LoadFromFile(const QString &fileName);
    // Writes {"installedmap":"1,2,3"}; with no line break, replacing the file safely.
    Result SaveToFile(const QString &fileName) const;
    QByteArray fileContent() const;
    TcvInstalledItem *Add(int id) { return GetOrAdd(id); }
    TcvInstalledItem *FindById(int id) const { return Find(id); }
    int IndexOfId(int id) const { return IndexOf(id); }
};
