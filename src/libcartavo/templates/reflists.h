// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only reference lists shipped with the program: cities and countries (for
// markers by cities) and the icon categories of the icon chooser.
#pragma once

#include "model/fields.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QThread;

class TcvCityItem
{
public:
    int id = 0; // position in the file
    QString name;
    QString country; // two-letter code
    QString admin1;  // first-level subdivision code
    double lat = 0;
    double lng = 0;
};

class TcvCityList
{
public:
    // Replaces the list with the "cities" of city.js. A file that cannot be read (FileError)
    // or one without the array (ReadError) leaves the list empty.
    Result LoadFromFile(const QString &fileName);

    // The full list holds some 25,000 cities: read it on a worker thread and hand it to
    // done on the context's thread. Nothing is delivered when the context is gone first.
    using Delivery = std::function<void(std::shared_ptr<TcvCityList>)>;
    static QThread *loadInBackground(const QString &fileName, QObject *context, Delivery done);

    int Count() const { return static_cast<int>(mItems.size()); }
    const TcvCityItem &Items(int index) const { return mItems.at(static_cast<size_t>(index)); }
    void Clear() { mItems.clear(); }

private:
    std::vector<TcvCityItem> mItems;
};

class TcvCountryItem
{
public:
    int id = 0; // position in the file
    QString code;
    QString name;
};

class TcvCountrylist
{
public:
    // The "countries" of country.js, read as the cities are.
    Result LoadFromFile(const QString &fileName);
    int Count() const { return static_cast<int>(mItems.size()); }
    const TcvCountryItem &Items(int index) const { return mItems.at(static_cast<size_t>(index)); }
    void Clear() { mItems.clear(); }

private:
    std::vector<TcvCountryItem> mItems;
};

class TcvIconCategory
{
public:
    int id = 0;
    QString name;
    QString icons; // icon file names separated by commas, as in the file

    QStringList iconNames() const;
};

// Copying (Assign) empties the copy, then finds or adds each category by id.
class TcvIconCategoryList : public ItemList<TcvIconCategory>
{
public:
    // The "category" list of iconcategory.js, read as the cities are.
    Result LoadFromFile(const QString &fileName);
    TcvIconCategory *FindById(int id) const { return Find(id); }
};

// Values carried by the entries of the city and country lists of markers by cities.
struct TcvCityLatLng
{
    double lat = 0;
    double lng = 0;
};

struct TcvCountryCode
{
    QString code;
};
