// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry.h"

#include <QFile>

const QStringList kLineJoinNames = {QStringLiteral("miter"), QStringLiteral("round"),
                                    QStringLiteral("bevel")};

namespace DemoRandom {
namespace {
std::uint32_t gState = 0;
}

// The state advances with wrapping 32-bit arithmetic; the top 32 bits of state times range map it
// onto 0 .. range-1, so a state of 0x80000000 with range 10 gives 5.
int draw(int range)
{
    gState = gState * 134775813u + 1u;
    return static_cast<int>((std::uint64_t(gState) * std::uint32_t(range)) >> 32);
}

void setState(std::uint32_t state)
{
    gState = state;
}
std::uint32_t state()
{
    return gState;
}
} // namespace DemoRandom

// Each construction draws eleven times from the one generator, so demo values depend on how many
// items were made before, including those GetOrAdd makes while reading or copying a list.
TcvGeometryItem::TcvGeometryItem()
{
    group = DemoRandom::draw(10);
    heatvalue = DemoRandom::draw(5);
    bubblevalue = DemoRandom::draw(10);
    QStringList pie;
    for (int i = 0; i < 8; ++i)
        pie.append(QString::number(DemoRandom::draw(i % 2 == 0 ? 10 : 5)));
    pievalue = pie.join(QLatin1Char(','));
}

// Unlike describe(), the title is always written, escaped, even when empty, and the result is
// "<id>":{...}.
QString TcvGeometryItem::ToJSONText() const
{
    TextForm form;
    form.escaped("title", title).colour("fill", fill).colour("fill_mouseover", fill_mouseover);
    appendLinkAndInfobox(form, link, link_target, infobox);
    form.integer("group", group)
        .number("heatvalue", heatvalue)
        .number("bubblevalue", bubblevalue)
        .escaped("pievalue", pievalue)
        .boolean("hideAbbreviation", hideAbbreviation)
        .boolean("disableHeatMap", disableHeatMap)
        .boolean("hidden", hidden);
    return form.member(id);
}

Result TcvRegionList::LoadFromMapData(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::fileError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
    const std::optional<Json> root = parseJson(file.readAll());
    if (!root || !root->is_object())
        return Result::formatError(QStringLiteral("%1: not a map data file").arg(path));
    const auto geometry = root->find("geometry");
    if (geometry == root->end())
        return Result::ok();
    JsonReadState state;
    const QString listName = QStringLiteral("geometry");
    if (!geometry->is_object())
        state.fail(listName, QStringLiteral("an object was expected"));
    // Checking failed() first keeps the loop from iterating a geometry member that is not an
    // object.
    for (auto it = geometry->begin(); !state.failed() && it != geometry->end(); ++it) {
        const std::optional<int> id = listMemberId(it.key(), listName, state);
        const QString key = listName + QLatin1Char('.') + QString::fromStdString(it.key());
        if (!id)
            break;
        if (!it->is_object()) {
            state.fail(key, QStringLiteral("an object was expected"));
            break;
        }
        // The region is added before its name is checked, so an entry whose name is not a string
        // stays in the list with its earlier name; a missing name clears it.
        TcvRegionItem *region = GetOrAdd(*id);
        const auto name = it->find("name");
        if (name == it->end())
            region->name.clear();
        else if (name->is_string())
            region->name = jsonString(*name);
        else
            state.fail(key + QStringLiteral(".name"), QStringLiteral("the value is not a string"));
    }
    // The path goes in front of the message and the failing member is passed on unchanged.
    const Result read = state.result();
    if (!read)
        return Result::readError(QStringLiteral("%1: %2").arg(path, read.message()), read.member());
    return read;
}
