// SPDX-License-Identifier: GPL-3.0-or-later
// The machinery shared by every model class.
//
// Each class describes its fields once, in write order, in a static template
//
//     template<class Self, class Visitor> static void describe(Self &s, Visitor &v)
//     {
//         v.text("name", s.name);
//         v.colour("fill", s.fill);
//         v.object(s.style);
//     }
//
// and ModelObject derives LoadFromJSON, SaveToJSON and Assign from it: the reading
// visitor fills the fields from a JSON object, the writing visitor builds one. Text forms
// for page commands differ from the object form in places, so they are written by hand with
// TextForm. Reading never throws: its first failure is kept in a JsonReadState, which ends
// the read, and LoadFromJSON returns it.
#pragma once

#include "base/color.h"
#include "base/result.h"
#include "base/text.h"
#include "json.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One read of the object form: where it is, and its first failure (a JSON member of the
// wrong type, or a list member name that is not a whole number), which ends the read; what
// was read before stays.
class JsonReadState
{
public:
    bool failed() const { return mFailed; }
    // member is relative to the object being read; later failures are not kept.
    void fail(const QString &member, const QString &problem);
    void enter(const QString &member) { mPath.append(member); }
    void leave() { mPath.removeLast(); }
    // Success, or a ReadError whose member is the full path, as "map.geometry.5.fill".
    Result result() const;

private:
    QStringList mPath;
    bool mFailed = false;
    QString mMember;
    QString mProblem;
};

// The id that a list member's name gives; nothing, with the failure kept under the list's
// name, when the name is not a whole number.
std::optional<int> listMemberId(const std::string &name, const QString &listName,
                                JsonReadState &state);

// Reads a class from its parent object through readFrom(parent, state), as LoadFromJSON does.
template<class T>
Result loadFromParent(T &target, const Json *parent)
{
    JsonReadState state;
    if (parent)
        target.readFrom(*parent, state);
    return state.result();
}

// A fixed string usable as a template argument, for the JSON key of a class.
template<size_t N>
struct JsonKey
{
    constexpr JsonKey(const char (&s)[N]) { std::copy_n(s, N, text); }
    char text[N];
};

// When a field takes part in reading and writing. Most fields always do; some are written
// only under a condition, and a few are also read only under one.
struct FieldCondition
{
    bool read = true;
    bool write = true;
};
inline FieldCondition writtenIf(bool condition)
{
    return {true, condition};
}
inline FieldCondition onlyIf(bool condition)
{
    return {condition, condition};
}

// Fills fields from the members of one JSON object.
class JsonFieldReader
{
public:
    JsonFieldReader(const Json &object, JsonReadState &state) : mObject(object), mState(state) {}

    void integer(const char *key, int &value, FieldCondition when = {});
    void real(const char *key, double &value, FieldCondition when = {});
    // A real that is read back without its fraction (written as a real).
    void truncatedReal(const char *key, double &value, FieldCondition when = {});
    void boolean(const char *key, bool &value, FieldCondition when = {});
    void text(const char *key, QString &value, FieldCondition when = {});
    void colour(const char *key, TColor &value, FieldCondition when = {});
    void pixels(const char *key, int &value, int fallback, FieldCondition when = {});
    void realPixels(const char *key, double &value, double fallback, FieldCondition when = {});
    // Pixels whose absence means "automatic".
    void autoPixels(const char *key, int &value, bool &automatic, int fallback);
    void name(const char *key, int &index, const QStringList &table, FieldCondition when = {});

    template<class Child>
    void object(Child &child, FieldCondition when = {})
    {
        if (when.read && !mState.failed())
            child.readFrom(mObject, mState);
    }

    static constexpr bool reading = true;

private:
    // The member, when present, of the expected type and the read has not failed.
    const Json *member(const char *key, Json::value_t expected, const char *expectedName) const;
    const Json *stringMember(const char *key) const;

    const Json &mObject;
    JsonReadState &mState;
};

// Builds a JSON object, member by member, in the order of the calls.
class JsonFieldWriter
{
public:
    explicit JsonFieldWriter(Json &object) : mObject(object) {}

    void integer(const char *key, int value, FieldCondition when = {});
    void real(const char *key, double value, FieldCondition when = {});
    void truncatedReal(const char *key, double value, FieldCondition when = {});
    void boolean(const char *key, bool value, FieldCondition when = {});
    void text(const char *key, const QString &value, FieldCondition when = {});
    void colour(const char *key, TColor value, FieldCondition when = {});
    void pixels(const char *key, int value, int fallback, FieldCondition when = {});
    void realPixels(const char *key, double value, double fallback, FieldCondition when = {});
    void autoPixels(const char *key, int value, bool automatic, int fallback);
    void name(const char *key, int index, const QStringList &table, FieldCondition when = {});

    template<class Child>
    void object(const Child &child, FieldCondition when = {})
    {
        if (when.write)
            child.SaveToJSON(&mObject);
    }

    static constexpr bool reading = false;

private:
    Json &mObject;
};

// The name at an index of a table, or "" for the unnamed value.
QString nameAt(int index, const QStringList &table);

// What every model class shares: Assign copies every value, children included (CRTP).
template<class Derived>
class ModelBase
{
public:
    void Assign(const Derived *source)
    {
        if (source && source != &self())
            self() = *source;
    }

protected:
    Derived &self() { return static_cast<Derived &>(*this); }
    const Derived &self() const { return static_cast<const Derived &>(*this); }
};

// Base of every model class stored under a fixed member name.
template<class Derived, JsonKey Key>
class ModelObject : public ModelBase<Derived>
{
public:
    static constexpr const char *jsonKey() { return Key.text; }

    // Reads the class's own member of parent; a missing member changes nothing.
    Result LoadFromJSON(const Json *parent) { return loadFromParent(*this, parent); }
    void readFrom(const Json &parent, JsonReadState &state)
    {
        const auto it = parent.find(Key.text);
        if (it != parent.end())
            readObject(this->self(), *it, QString::fromLatin1(Key.text), state);
    }

    void SaveToJSON(Json *parent) const
    {
        if (!parent)
            return;
        (*parent)[Key.text] = writeObject(this->self());
    }
};

// Reads the fields of target from object, which is the member named member.
template<class T>
void readObject(T &target, const Json &object, const QString &member, JsonReadState &state)
{
    if (state.failed())
        return;
    if (!object.is_object()) {
        state.fail(member, QStringLiteral("an object was expected"));
        return;
    }
    state.enter(member);
    JsonFieldReader reader(object, state);
    T::describe(target, reader);
    state.leave();
}

template<class T>
Json writeObject(const T &source)
{
    Json object = Json::object();
    JsonFieldWriter writer(object);
    T::describe(source, writer);
    return object;
}

// An ordered list of items keyed by integer ids that the caller chooses. Owns its items;
// pointers to items stay valid until the item is deleted or the list cleared, and while an
// item is taken out. Items are plain values: a copy of an item keeps every value and its id.
template<class Item>
class ItemList
{
public:
    ItemList() = default;
    ItemList(const ItemList &other) { Assign(&other); }
    ItemList &operator=(const ItemList &other)
    {
        Assign(&other);
        return *this;
    }
    ItemList(ItemList &&) = default;
    ItemList &operator=(ItemList &&) = default;

    int Count() const { return static_cast<int>(mItems.size()); }
    Item *Items(int index) const { return mItems.at(static_cast<size_t>(index)).get(); }

    void Clear()
    {
        mItems.clear();
        mById.clear();
    }

    Item *GetOrAdd(int id)
    {
        if (Item *found = Find(id))
            return found;
        auto item = std::make_unique<Item>();
        item->id = id;
        Item *raw = item.get();
        mItems.push_back(std::move(item));
        mById.insert(id, raw);
        return raw;
    }

    int IndexOf(int id) const
    {
        for (size_t i = 0; i < mItems.size(); ++i) {
            if (mItems[i]->id == id)
                return static_cast<int>(i);
        }
        return -1;
    }

    Item *Find(int id) const { return mById.value(id, nullptr); }

    // Copies every item in order; new items are made by GetOrAdd, as when reading a file.
    void Assign(const ItemList *source)
    {
        if (!source || source == this)
            return;
        Clear();
        for (const auto &item : source->mItems) {
            const int id = item->id;
            Item *copy = GetOrAdd(id);
            *copy = *item;
            copy->id = id;
        }
    }

    int maxId() const
    {
        int result = 0;
        for (const auto &item : mItems)
            result = std::max(result, item->id);
        return result;
    }

    // Takes the item at index out of the list and hands it to the caller, the same object, so
    // that insertAt can put it back. Null for an index outside the list.
    std::unique_ptr<Item> takeAt(int index)
    {
        if (index < 0 || index >= Count())
            return nullptr;
        const auto at = mItems.begin() + index;
        std::unique_ptr<Item> item = std::move(*at);
        mItems.erase(at);
        mById.remove(item->id);
        return item;
    }

    // Puts an item into the list at index (clamped to 0 .. Count()) without making it anew.
    // Returns it; null when the list already holds its id, and the item is dropped.
    Item *insertAt(int index, std::unique_ptr<Item> item)
    {
        if (!item || mById.contains(item->id))
            return nullptr;
        Item *raw = item.get();
        const int at = std::clamp(index, 0, Count());
        mItems.insert(mItems.begin() + at, std::move(item));
        mById.insert(raw->id, raw);
        return raw;
    }

    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }

private:
    std::vector<std::unique_ptr<Item>> mItems;
    QHash<int, Item *> mById;
};

// A list stored in the object form as {"<id>":{...}, ...} under the member Key.
template<class Item, JsonKey Key>
class JsonList : public ItemList<Item>
{
public:
    static constexpr const char *jsonKey() { return Key.text; }

    Result LoadFromJSON(const Json *parent) { return loadFromParent(*this, parent); }
    void readFrom(const Json &parent, JsonReadState &state)
    {
        const auto it = parent.find(Key.text);
        if (it == parent.end())
            return;
        const QString listName = QString::fromLatin1(Key.text);
        if (!it->is_object()) {
            state.fail(listName, QStringLiteral("an object was expected"));
            return;
        }
        for (auto member = it->begin(); member != it->end() && !state.failed(); ++member) {
            const std::optional<int> id = listMemberId(member.key(), listName, state);
            if (!id)
                return;
            Item *item = this->GetOrAdd(*id);
            // Each item reads the member named by its id in plain decimal (so "007" finds no
            // member "7" and keeps its defaults).
            const std::string plain = std::to_string(*id);
            const Json *value = nullptr;
            if (member.key() == plain) {
                value = &member.value();
            } else {
                const auto found = it->find(plain);
                if (found != it->end())
                    value = &*found;
            }
            if (value)
                readObject(*item, *value,
                           listName + QLatin1Char('.') + QString::fromStdString(plain), state);
        }
    }

    void SaveToJSON(Json *parent) const
    {
        if (!parent)
            return;
        Json object = Json::object();
        // Ids are unique, so append without the ordered map's linear look-up per member.
        auto &members = object.get_ref<Json::object_t &>();
        members.reserve(static_cast<size_t>(this->Count()));
        for (const auto &item : *this)
            members.emplace_back(std::to_string(item->id), writeObject(*item));
        (*parent)[Key.text] = std::move(object);
    }

    // Items' text forms joined with ",".
    QString ToJSONText() const
    {
        QStringList parts;
        for (const auto &item : *this)
            parts.append(item->ToJSONText());
        return parts.join(QLatin1Char(','));
    }
};

// A list of page elements or legend entries, which can also delete.
template<class Item, JsonKey Key>
class DeletableList : public JsonList<Item, Key>
{
public:
    void Delete(int index) { this->takeAt(index); }
};

// Builds the hand-written JSON text of one element: {"key":value,...}, no white space.
class TextForm
{
public:
    TextForm &integer(const char *key, qint64 value);
    TextForm &number(const char *key, double value);       // unquoted number text
    TextForm &quotedNumber(const char *key, double value); // number text in quotes
    TextForm &boolean(const char *key, bool value);
    // Every text that comes from a file, an import or the page is escaped. Link targets,
    // point, number, colour and dash lists and icon types are escaped too: in the shapes
    // they take no character changes, and any other value cannot end the statement early
    // (a target of _blank"}}});alert(1);// would run in the editor's page).
    TextForm &escaped(const char *key, const QString &value); // JsonEscape'd, in quotes
    // Only for text the program builds itself (colours, pixels, names from its tables).
    TextForm &raw(const char *key, const QString &value); // in quotes, not escaped
    TextForm &colour(const char *key, TColor value);
    TextForm &pixels(const char *key, int value);
    TextForm &realPixels(const char *key, double value);
    TextForm &name(const char *key, int index, const QStringList &table);
    TextForm &object(const char *key, const QString &objectText); // already in braces

    QString object() const;                    // {...}
    QString member(const QString &name) const; // "name":{...}
    QString member(int id) const { return member(QString::number(id)); }

private:
    void key(const char *key);
    QString mText;
};

// Base of list items: stored under the member named by the item's id.
template<class Derived>
class ListItem : public ModelBase<Derived>
{
public:
    int id = 0;

    Result LoadFromJSON(const Json *parent) { return loadFromParent(*this, parent); }
    void readFrom(const Json &parent, JsonReadState &state)
    {
        const std::string key = std::to_string(id);
        const auto it = parent.find(key);
        if (it != parent.end())
            readObject(this->self(), *it, QString::fromStdString(key), state);
    }

    void SaveToJSON(Json *parent) const
    {
        if (parent)
            (*parent)[std::to_string(id)] = writeObject(this->self());
    }
};
