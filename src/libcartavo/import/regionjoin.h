// SPDX-License-Identifier: GPL-3.0-or-later
// Joining a table of any number of rows onto the map's regions by a key column: the region
// id, its name (ignoring case, accents and punctuation, with the usual alternative names of
// countries), or its ISO 3166 code. Rows that match set the chosen region settings; regions
// no row names keep theirs. The report says what matched, what did not (with the closest
// region names) and which regions got no data. Regions without a row are left out of the
// visualisations being imported (the default), or keep what they had.
#pragma once

#include "datafile.h"

#include "base/result.h"
#include "model/geometry.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <vector>

enum class JoinKeyType { Id, Name, Iso2, Iso3 };
enum class JoinField { Title, Fill, FillMouseover, HeatValue, BubbleValue, Group, Link };
// What happens to a region that no row names (or whose cell of a field is empty).
enum class JoinUnmatched { LeaveOut, Keep };

// "leave-out" and "keep", the words of the command line.
std::optional<JoinUnmatched> joinUnmatchedFromName(const QString &name);

// Takes a region out of the data of one field: out of the heat map (disableHeatMap), no
// bubble, no group. False for fields that carry no data of a visualisation (title, colours,
// link), which are never left out.
bool leaveOutField(TcvGeometryItem &item, JoinField field);

// "id", "name", "iso2", "iso3" and "title", "fill", "fill_mouseover", "heatvalue",
// "bubblevalue", "group", "link": the words of the command line and of the report.
QStringList joinKeyTypeNames();
std::optional<JoinKeyType> joinKeyTypeFromName(const QString &name);
QStringList joinFieldNames();
QString joinFieldName(JoinField field);
std::optional<JoinField> joinFieldFromName(const QString &name);

// A region of the template with its short code.
struct JoinRegion
{
    int id = 0;
    QString name;
    QString abbr;
};

// The regions of a map data file (ctv5mapdata_<id>.js), in file order.
Result loadJoinRegions(const QString &mapDataPath, QList<JoinRegion> &regions);

// A name as it is compared: accents and case dropped, punctuation as spaces, "&" as "and",
// "St." as "saint", the word "the" left out.
QString comparableName(const QString &name);

// Finds regions by key. Build once per template; matching a row costs a hash lookup. One
// thread at a time: the suggestion index is built on first use.
class RegionMatcher
{
public:
    explicit RegionMatcher(QList<JoinRegion> regions);

    const QList<JoinRegion> &regions() const { return mRegions; }
    // Whether any region can be found by this kind of key (a US counties map has no ISO
    // codes, the states map has its two-letter codes under Iso2).
    bool supports(JoinKeyType type) const;
    // The index in regions() of the region the key names; nothing when none or, for a name
    // that two regions share, more than one does.
    std::optional<int> find(const QString &key, JoinKeyType type) const;
    // Up to count regions (indexes in regions()) whose names are closest to the text, best
    // first.
    QList<int> suggestions(const QString &text, int count = 3) const;

private:
    void addName(const QString &name, int index, QHash<QString, int> &names);
    void buildTrigrams() const;

    QList<JoinRegion> mRegions;
    QHash<int, int> mById;
    QHash<QString, int> mByName; // -1: shared by several regions
    QHash<QString, int> mByIso2;
    QHash<QString, int> mByIso3;
    // Suggestions: every comparable name with its region, and the names holding each trigram
    // (built on the first call of suggestions()).
    QStringList mVariants;
    QList<int> mVariantRegion;
    mutable QList<int> mVariantGrams;
    mutable QHash<quint64, std::vector<int>> mTrigrams;
};

// What to join: the key column and how to read it, and which column feeds which setting.
struct JoinRequest
{
    int keyColumn = 0;
    JoinKeyType keyType = JoinKeyType::Name;
    QList<std::pair<JoinField, int>> values; // field and its column
    bool decimalComma = false;
    // Regions the user picked for rows whose key found none: row -> index in the regions.
    QHash<int, int> chosenRegions;
    // Rows the user set aside (of two rows naming one region, the one not picked).
    QSet<int> skippedRows;
    // Left out, the sample values of a template never mix with the user's data.
    JoinUnmatched unmatched = JoinUnmatched::LeaveOut;
};

struct JoinReport
{
    struct Unmatched
    {
        int row = 0; // in the table; the header is row 0
        QString key;
        QList<int> suggestions; // indexes in the matcher's regions
    };
    struct Invalid
    {
        int row = 0;
        JoinField field = JoinField::Title;
        QString text;
    };

    int matched = 0; // rows
    QList<Unmatched> unmatched;
    QList<int> noData;       // indexes in the matcher's regions, in name order
    QList<Invalid> invalid;  // values that were left out: not a number, colour or integer
    QList<int> repeatedRows; // rows naming a region an earlier row named; the later one counts
    int leftOut = 0;         // regions left out of at least one visualisation
    struct Repeated
    {
        int region = 0;  // index in the matcher's regions
        QList<int> rows; // every row naming it, in table order
    };
    QList<Repeated> repeated; // regions that several rows name, by their first row
};

struct JoinResult
{
    JoinReport report;
    QList<TcvGeometryItem> changed; // the settings of every region the join changes
};

// Joins the table's data rows (row 0 is the header) onto the current settings. A heat value
// puts its region back into the heat map. With JoinUnmatched::Keep empty value cells and
// regions without a row keep their settings; with LeaveOut they are left out of the data
// fields (leaveOutField), since a value the file does not give is not known.
JoinResult joinRegions(const Grid &table, const JoinRequest &request, const RegionMatcher &matcher,
                       const TcvGeometryList &current);

// The report as the command line prints it: "matched\tN", then "unmatched\tKEY\tSUGGESTION"
// per unmatched row, "nodata\tREGION" per region without data, and "left out: N".
QStringList joinReportLines(const JoinReport &report, const RegionMatcher &matcher);
