// SPDX-License-Identifier: GPL-3.0-or-later
#include "reflists.h"

#include "model/json.h"

#include <QFile>
#include <QObject>
#include <QThread>

namespace {

// The array under key in the file's top-level object; a FileError when the file cannot be
// read, a ReadError naming key when the file holds no such array.
Result readArray(const QString &fileName, const char *key, Json &array)
{
    // Reads the whole file in one go. A parse failure, a top level that is not an object, a
    // missing key and a non-array value all give the same ReadError naming the key.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Result::fileError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, file.errorString()));
    std::optional<Json> json = parseJson(file.readAll());
    // The key is looked up only when the top level is an object. The short-circuit in the
    // condition below means the default iterator is never compared against end.
    const auto it = json && json->is_object() ? json->find(key) : Json::iterator();
    if (!json || !json->is_object() || it == json->end() || !it->is_array()) {
        const QString member = QString::fromLatin1(key);
        return Result::readError(
            QStringLiteral("%1: Member \"%2\": a list was expected").arg(fileName, member), member);
    }
    // The array is moved out of the parsed document, which is dropped on return.
    array = std::move(*it);
    return Result::ok();
}

// Lenient member access: the reference files are ours, but a wrong type should cost one
// field, not the list.
QString text(const Json &object, const char *key)
{
    // Called only on elements already checked to be objects. A missing key and a non-string value
    // both give an empty string.
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? jsonString(*it) : QString();
}

double real(const Json &object, const char *key)
{
    const auto it = object.find(key);
    // Missing or non-numeric members read as 0, so a city without coordinates sits at lat 0, lng
    // 0.
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

} // namespace

Result TcvCityList::LoadFromFile(const QString &fileName)
{
    // Clearing first is what leaves the list empty when the read below fails.
    Clear();
    Json cities;
    if (const Result read = readArray(fileName, "cities", cities); !read)
        return read;
    mItems.reserve(cities.size());
    for (const Json &element : cities) {
        TcvCityItem item;
        // Count() is taken before the push, so the first element gets id 0, the second 1, and so
        // on. A non-object element still adds an item with empty fields, so ids stay equal to file
        // positions.
        item.id = Count();
        if (element.is_object()) {
            item.name = text(element, "name");
            item.country = text(element, "country");
            item.admin1 = text(element, "admin1");
            item.lat = real(element, "lat");
            item.lng = real(element, "lng");
        }
        mItems.push_back(std::move(item));
    }
    return Result::ok();
}

// The shared_ptr is captured by both the worker lambda and the delivery lambda, so the list lives
// until both have run. The Result of LoadFromFile is dropped, so a file that fails to load
// delivers an empty list.
QThread *TcvCityList::loadInBackground(const QString &fileName, QObject *context, Delivery done)
{
    auto list = std::make_shared<TcvCityList>();
    QThread *thread = QThread::create([list, fileName] { list->LoadFromFile(fileName); });
    // finished is delivered on the context's thread, and not at all once the context is gone.
    QObject::connect(thread, &QThread::finished, context, [list, done] { done(list); });
    // The thread deletes itself after finishing, so the returned pointer must not be used once
    // finished has been handled.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

Result TcvCountrylist::LoadFromFile(const QString &fileName)
{
    Clear();
    Json countries;
    if (const Result read = readArray(fileName, "countries", countries); !read)
        return read;
    for (const Json &element : countries) {
        TcvCountryItem item;
        item.id = Count();
        if (element.is_object()) {
            item.code = text(element, "code");
            item.name = text(element, "name");
        }
        mItems.push_back(std::move(item));
    }
    return Result::ok();
}

// Empty and whitespace-only entries are skipped, so "a.png, ,b.png," gives "a.png" and "b.png".
QStringList TcvIconCategory::iconNames() const
{
    QStringList names;
    for (const QString &name : icons.split(QLatin1Char(','))) {
        if (!name.trimmed().isEmpty())
            names.append(name.trimmed());
    }
    return names;
}

Result TcvIconCategoryList::LoadFromFile(const QString &fileName)
{
    Clear();
    Json categories;
    if (const Result read = readArray(fileName, "category", categories); !read)
        return read;
    for (const Json &element : categories) {
        // Unlike cities and countries, categories are keyed by id, not position. An element that
        // is not an object, or whose id gets no value from jsonWholeNumber, is skipped.
        const auto id = element.is_object() ? element.find("id") : element.end();
        const std::optional<int> number = id == element.end() ? std::nullopt : jsonWholeNumber(*id);
        if (!number)
            continue;
        // A repeated id reuses the existing category, so the later element's name and icons
        // overwrite the earlier ones.
        TcvIconCategory *category = GetOrAdd(*number);
        category->name = text(element, "name");
        category->icons = text(element, "icons");
    }
    return Result::ok();
}
