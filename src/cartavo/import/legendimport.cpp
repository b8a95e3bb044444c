// SPDX-License-Identifier: GPL-3.0-or-later
#include "legendimport.h"

#include "model/json.h"
#include "settings/trans.h"
#include "visualisation/discreteranges.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The message is looked up by number, and "%s" is replaced with the count. A count of 0 gives an
// empty message, so nothing is reported when no entry was added. A count of 3 with the fallback
// gives "3 item(s) added to map legend.".
QString countMessage(int number, int count)
{
    QString text = Trans::Message(number);
    // The language file alone names this message; without one the count still shows.
    if (text.isEmpty())
        text = QStringLiteral("%s item(s) added to map legend.");
    return count > 0 ? text.replace(QStringLiteral("%s"), QString::number(count)) : QString();
}

// Hands out entry ids that continue after lastId, with a numbered default text. With lastId 7 and
// stem "Item ", the first entry is id 8 with text "Item 8". The returned reference is to the
// list's last element, so callers finish with it before the next add.
class Entries
{
public:
    explicit Entries(int lastId) : mNextId(lastId + 1) {}

    TcvMapLegendKeyItem &add(int type, const QString &stem)
    {
        TcvMapLegendKeyItem entry;
        entry.id = mNextId++;
        entry.type = type;
        entry.text = stem + QString::number(entry.id);
        result.entries.append(entry);
        return result.entries.last();
    }

    GeneratedLegend result;

private:
    int mNextId;
};

// What an entry stands for, from the names of the things it shows: "France, Spain" or
// "France, Spain and 3 more"; empty when none has a name (the entry keeps its numbered text).
QString namesText(const QStringList &names)
{
    // Names are simplified first. Empty names and repeats are dropped, and the rest keep the order
    // in which they were first seen.
    QStringList named;
    for (const QString &name : names) {
        const QString trimmed = name.simplified();
        if (!trimmed.isEmpty() && !named.contains(trimmed))
            named.append(trimmed);
    }
    // Up to three names are listed in full. Five names give "A, B and 3 more", as named.size() - 2
    // is 3.
    if (named.size() <= 3)
        return named.join(QStringLiteral(", "));
    return QStringLiteral("%1, %2 and %3 more").arg(named[0], named[1]).arg(named.size() - 2);
}

// An icon path as a name: "mapicons/pin_red.svg" is "pin red".
QString iconName(const QString &path)
{
    // Only the last path segment is used, up to its first dot, so "a.b.svg" gives "a".
    QString name = path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    name.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    return name.simplified();
}

void nameEntry(TcvMapLegendKeyItem &entry, const QString &name)
{
    // An empty name keeps the numbered text that Entries::add gave.
    if (!name.isEmpty())
        entry.text = name;
}

// A colour and an opacity as one text, so pairs compare as the user sees them.
QString pairText(TColor color, double opacity)
{
    return ColorToHex(color) + QLatin1Char(',') + numberText(opacity);
}

// Every item of two lists, the first list's first.
template<class Item, class First, class Second>
QList<const Item *> itemsOf(const First &first, const Second &second)
{
    // The result holds pointers into the two lists, so it is only good while the map they belong
    // to is unchanged.
    QList<const Item *> items;
    for (int i = 0; i < first.Count(); ++i)
        items.append(first.Items(i));
    for (int i = 0; i < second.Count(); ++i)
        items.append(second.Items(i));
    return items;
}

struct ColorPair
{
    TColor color;
    double opacity;
    QString name; // of the path or shape drawn so
};

// Each distinct colour and opacity, in order, as an entry of the type, named after what is
// drawn in it.
void addColorPairs(Entries &entries, int type, const QList<ColorPair> &pairs)
{
    // order keeps the pairs in first-seen order. first keeps the colour and opacity of the first
    // item with that text, and names gathers the name of every item drawn so.
    QList<QString> order;
    QHash<QString, QStringList> names;
    QHash<QString, ColorPair> first;
    for (const ColorPair &pair : pairs) {
        const QString text = pairText(pair.color, pair.opacity);
        if (!first.contains(text)) {
            first.insert(text, pair);
            order.append(text);
        }
        names[text].append(pair.name);
    }
    for (const QString &text : std::as_const(order)) {
        TcvMapLegendKeyItem &entry = entries.add(type, QStringLiteral("Item "));
        (type == lkLine ? entry.stroke : entry.fill) = first[text].color;
        entry.opacity = first[text].opacity;
        nameEntry(entry, namesText(names[text]));
    }
}

} // namespace

GeneratedLegend generateLegendEntries(const TcvMap &map, LegendSource source, int lastId)
{
    Entries entries(lastId);
    switch (source) {
    case LegendSource::None:
        break;
    case LegendSource::Markers: {
        // Markers are grouped by icon path without regard to case, and the spelling seen first is
        // the entry's image. "Pin.svg" and "pin.svg" make one entry with "Pin.svg". An entry
        // without marker names is named after its icon.
        QList<QString> order;
        QHash<QString, QString> paths;
        QHash<QString, QStringList> names;
        for (int i = 0; i < map.marker.Count(); ++i) {
            const QString path = map.marker.Items(i)->icon.path;
            if (!paths.contains(path.toLower())) {
                paths.insert(path.toLower(), path);
                order.append(path.toLower());
            }
            names[path.toLower()].append(map.marker.Items(i)->name);
        }
        for (const QString &key : std::as_const(order)) {
            TcvMapLegendKeyItem &entry = entries.add(lkIcon, QStringLiteral("item "));
            entry.image = paths[key];
            const QString named = namesText(names[key]);
            nameEntry(entry, named.isEmpty() ? iconName(paths[key]) : named);
        }
        entries.result.message = countMessage(29, static_cast<int>(entries.result.entries.size()));
        break;
    }
    case LegendSource::DiscreteHeatMap: {
        // Only a discrete heat map has ranges to list. Any other type adds nothing and reports
        // message 31.
        if (map.heatmap.heattype != QLatin1String("discrete")) {
            entries.result.message = Trans::Message(31);
            break;
        }
        const QString colorText = map.heatmap.discrete.colorset.trimmed();
        const QString limitText = map.heatmap.discrete.rangeset.trimmed();
        if (colorText.isEmpty() || limitText.isEmpty())
            break;
        const QStringList colors = colorText.split(QLatin1Char(','));
        const QStringList limits = limitText.split(QLatin1Char(','));
        // There must be one more colour than limits. Limits "10,20" with three colours give "<
        // 10", "10 to 20" and ">= 20". Empty or mismatched sets add nothing and leave the message
        // empty.
        if (colors.size() != limits.size() + 1)
            break;
        for (int i = 0; i < colors.size(); ++i) {
            QString text;
            if (i == 0)
                text = QStringLiteral("< ") + limits.first().trimmed();
            else if (i == colors.size() - 1)
                text = QStringLiteral(">= ") + limits.last().trimmed();
            else
                text = limits[i - 1].trimmed() + QStringLiteral(" to ") + limits[i].trimmed();
            // The stem is empty because the range text replaces the numbered text at once.
            TcvMapLegendKeyItem &entry = entries.add(lkRectangle, QString());
            entry.text = text;
            entry.fill = ColorFromHex(colors[i].trimmed());
        }
        // The regions left out are drawn in a colour of their own, which the legend explains.
        if (regionsLeftOutOfHeatMap(map) > 0) {
            TcvMapLegendKeyItem &entry = entries.add(lkRectangle, QString());
            entry.text = QStringLiteral("No data");
            entry.fill = kNoDataColor;
        }
        entries.result.message = countMessage(30, static_cast<int>(entries.result.entries.size()));
        break;
    }
    case LegendSource::RegionColors: {
        QList<TColor> order;
        // Regions are grouped by their exact fill colour in first-seen order. Each entry is named
        // after the titles of the regions drawn in it.
        QHash<TColor, QStringList> names;
        for (int i = 0; i < map.geometry.Count(); ++i) {
            const TColor fill = map.geometry.Items(i)->fill;
            if (!names.contains(fill))
                order.append(fill);
            names[fill].append(map.geometry.Items(i)->title);
        }
        for (TColor fill : std::as_const(order)) {
            TcvMapLegendKeyItem &entry = entries.add(lkRectangle, QStringLiteral("Item "));
            entry.fill = fill;
            nameEntry(entry, namesText(names[fill]));
        }
        entries.result.message = countMessage(32, static_cast<int>(entries.result.entries.size()));
        break;
    }
    case LegendSource::PathColors: {
        QList<ColorPair> pairs;
        // Paths come before curves. Items with the same stroke colour and opacity share one entry.
        for (const TcvMapPathItem *line : itemsOf<TcvMapPathItem>(map.mappath, map.mapcurve))
            pairs.append({line->style.stroke, line->style.strokeOpacity, line->name});
        addColorPairs(entries, lkLine, pairs);
        entries.result.message = countMessage(33, static_cast<int>(entries.result.entries.size()));
        break;
    }
    case LegendSource::PieChart: {
        const QString colorText = map.piechart.colorset.trimmed();
        // Each colour in the set becomes one entry, and all entries share the chart's opacity. An
        // empty set adds nothing, and countMessage then returns empty.
        if (!colorText.isEmpty()) {
            int slice = 0;
            for (const QString &color : colorText.split(QLatin1Char(','))) {
                TcvMapLegendKeyItem &entry = entries.add(lkRectangle, QStringLiteral("Item "));
                // The slice's data column: "Item1" to "Item8" in the pie chart grid.
                entry.text = QStringLiteral("Item %1").arg(++slice);
                entry.fill = ColorFromHex(color.trimmed());
                entry.opacity = map.piechart.opacity;
            }
        }
        entries.result.message = countMessage(34, static_cast<int>(entries.result.entries.size()));
        break;
    }
    case LegendSource::AreaColors: {
        QList<ColorPair> pairs;
        // Polygons come before rectangles. Items with the same fill colour and opacity share one
        // entry.
        for (const TcvMapPolyItem *area : itemsOf<TcvMapPolyItem>(map.mappoly, map.maprect))
            pairs.append({area->fill, area->fillOpacity, area->name});
        addColorPairs(entries, lkRectangle, pairs);
        entries.result.message = countMessage(98, static_cast<int>(entries.result.entries.size()));
        break;
    }
    }
    return entries.result;
}

TfrmMapLegendImport::TfrmMapLegendImport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmMapLegendImport"));
    setWindowTitle(QStringLiteral("Generate Legend Items"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Generate Legend Items:"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *description = new QLabel(
        QStringLiteral("Generate a map legend using existing markers, paths, curves, pie chart "
                       "and region settings automatically or manually add legend entries"),
        this);
    description->setWordWrap(true);
    layout->addWidget(description);
    const char *const captions[] = {
        "List of Markers",
        "List of Heat Map Color Setting (Discrete Range Color Type Only)",
        "List of Country/State/Region Color Setting",
        "List of Paths/Curves Color Setting",
        "List of Pie Chart Color Setting",
        "List of Rectangle/Polygon Color Setting",
    };
    for (const char *caption : captions) {
        auto *option = new QRadioButton(QLatin1String(caption), this);
        // The object names run rbSource1 to rbSource6 in caption order, matching the LegendSource
        // value each option stands for.
        option->setObjectName(QStringLiteral("rbSource%1").arg(mOptions.size() + 1));
        mOptions.append(option);
        layout->addWidget(option);
    }
    // The first option starts checked, and the radio buttons share a parent, so one source is
    // selected until the dialog closes.
    mOptions.first()->setChecked(true);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *generate =
        buttons->addButton(QStringLiteral("Generate"), QDialogButtonBox::AcceptRole);
    generate->setObjectName(QStringLiteral("btnGenerate"));
    buttons->addButton(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

LegendSource TfrmMapLegendImport::source() const
{
    for (int i = 0; i < mOptions.size(); ++i) {
        if (mOptions[i]->isChecked())
            return static_cast<LegendSource>(i + 1);
    }
    return LegendSource::None;
}

void TfrmMapLegendImport::setSource(LegendSource source)
{
    // None, or any value outside the options, leaves the current selection as it is.
    const int index = static_cast<int>(source) - 1;
    if (index >= 0 && index < mOptions.size())
        mOptions[index]->setChecked(true);
}
