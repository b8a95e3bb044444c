// SPDX-License-Identifier: GPL-3.0-or-later
#include "usertemplate.h"

#include "catalogue.h"
#include "package.h"
#include "templatedoc.h"

#include "base/files.h"
#include "model/geometry.h"
#include "model/json.h"
#include "project/archive.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace {

// Rounds half away from zero at the given number of decimal places: roundTo(12.3456, 2) scales to
// 1234.56, rounds to 1235 and divides back to 12.35.
double roundTo(double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(value * f) / f;
}

// Gives the text as a JSON string value from the model's JSON writer, ready to be spliced into the
// hand-built files below.
std::string jsonText(const QString &text)
{
    return writeJson(toJson(text));
}

// Gives a two-number JSON array, used for the projection's rotate and parallels.
std::string numbers(const std::array<double, 2> &values)
{
    return "[" + numberTextUtf8(values[0]) + "," + numberTextUtf8(values[1]) + "]";
}

// A key that is a positive whole number of 32 bits, leading zeros allowed ("06037").
int positiveId(const QString &key)
{
    // At most ten digits, so toLongLong cannot overflow. "4294967296" matches but is above
    // INT_MAX, and "0000" gives 0, so both yield 0, meaning no usable id.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    if (!digits.match(key).hasMatch())
        return 0;
    const qint64 value = key.toLongLong();
    return value > 0 && value <= INT_MAX ? int(value) : 0;
}

} // namespace

// Draws in [kFirstUserTemplateId, INT_MAX) until no folder of that number exists in mapsFolder.
// The check looks only at folders, so an id is not taken until a folder is written under it.
int newUserTemplateId(const QString &mapsFolder)
{
    const QDir maps(mapsFolder);
    for (;;) {
        const int id = int(QRandomGenerator::system()->bounded(kFirstUserTemplateId, INT_MAX));
        if (!maps.exists(QString::number(id)))
            return id;
    }
}

// Gives the new category the id one above the largest, so it comes after the others. It lists the
// user template ids joined by commas, and no category is added when there are none.
void addMyMapsCategory(TcvTemplateCategoryList &categories, const TcvTemplateList &templates)
{
    QStringList ids;
    for (const auto &item : templates)
        if (isUserTemplateId(item->id))
            ids << QString::number(item->id);
    if (ids.isEmpty())
        return;
    TcvTemplateCategory *category = categories.GetOrAdd(categories.maxId() + 1);
    category->name = QStringLiteral("My Maps");
    category->templates = ids.join(QLatin1Char(','));
}

UserTemplate::UserTemplate() = default;
UserTemplate::~UserTemplate() = default;

bool UserTemplate::setFeatures(std::vector<GeoFeature> features, bool hasIdField,
                               const Progress &progress)
{
    mFeatures = std::move(features);
    const size_t count = mFeatures.size();
    mIds.assign(count, 0);
    bool wholeNumbers = hasIdField;
    std::vector<int> numbers(count);
    // Stops at the first key that is not a positive number. Without an id field the loop never
    // runs, and the ids are numbered instead.
    for (size_t i = 0; i < count && wholeNumbers; ++i) {
        numbers[i] = positiveId(mFeatures[i].key);
        wholeNumbers = numbers[i] > 0;
    }
    if (wholeNumbers) {
        std::vector<int> sorted = numbers;
        std::sort(sorted.begin(), sorted.end());
        // "06037" and "6037" are two keys but one number: then the numbers cannot serve.
        wholeNumbers = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    }
    // File order, kept when there is no id field.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    if (wholeNumbers) {
        mIds = numbers;
    } else {
        if (hasIdField) {
            // In the order of the id values, so that the same file gives the same ids.
            QCollator collator{QLocale(QLocale::English)};
            collator.setNumericMode(true);
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                return collator.compare(mFeatures[a].key, mFeatures[b].key) < 0;
            });
        }
        // The feature at order[i] gets id i + 1. With numeric collation, keys "B10", "B2", "A"
        // sort as A, B2, B10, so they get 1, 2, 3.
        for (size_t i = 0; i < count; ++i)
            mIds[order[i]] = int(i + 1);
    }

    // The region list is by name, as the editor lists regions.
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    // Cleared so that a second call starts from nothing. mRegions and mTopologyIndex stay
    // parallel, and before sorting entry i is feature i, which is also topology region i.
    mRegions.clear();
    mTopologyIndex.clear();
    for (size_t i = 0; i < count; ++i) {
        const QString &key = mFeatures[i].key;
        // A key of up to six characters that is not all digits becomes the abbreviation: "CA"
        // stays "CA", while "06037" falls back to the region's name.
        const bool codeAsAbbr = !key.isEmpty() && key.size() <= 6 && !number.match(key).hasMatch();
        mRegions.push_back({mIds[i], mFeatures[i].name, codeAsAbbr ? key : mFeatures[i].name});
        mTopologyIndex.push_back(i);
    }
    QCollator collator{QLocale(QLocale::English)};
    std::vector<size_t> byName(count);
    std::iota(byName.begin(), byName.end(), 0);
    // Equal names are ordered by id, so the list is the same on every run.
    std::stable_sort(byName.begin(), byName.end(), [&](size_t a, size_t b) {
        const int c = collator.compare(mRegions[a].name, mRegions[b].name);
        return c ? c < 0 : mRegions[a].id < mRegions[b].id;
    });
    std::vector<UserRegion> sortedRegions;
    std::vector<size_t> sortedIndex;
    for (size_t i : byName) {
        sortedRegions.push_back(mRegions[i]);
        sortedIndex.push_back(mTopologyIndex[i]);
    }
    mRegions = std::move(sortedRegions);
    mTopologyIndex = std::move(sortedIndex);

    std::vector<RegionTopology::Region> regions;
    regions.reserve(count);
    // Regions go to the topology in feature order, which keeps mTopologyIndex valid as the map
    // from a sorted entry to its topology region.
    for (size_t i = 0; i < count; ++i)
        regions.push_back({mIds[i], &mFeatures[i].polygons});
    // False only when the build is cancelled. Ids and the region list are already replaced by
    // then.
    return mTopology.build(regions, progress);
}

ProjectionSettings UserTemplate::suitedProjection() const
{
    // Only each polygon's first ring goes into the extent, so holes do not widen it.
    std::vector<const GeoRing *> outlines;
    for (const GeoFeature &feature : mFeatures)
        for (const GeoPolygon &polygon : feature.polygons)
            outlines.push_back(&polygon.rings.front());
    return ::suitedProjection(geoBoxOf(outlines));
}

bool UserTemplate::arrange(const UserTemplateOptions &options)
{
    // An unknown name is rejected before any member changes.
    if (!options.projection.isEmpty() && !userProjectionNames().contains(options.projection))
        return false;
    mOptions = options;
    std::vector<const GeoRing *> outlines;
    for (const GeoFeature &feature : mFeatures)
        for (const GeoPolygon &polygon : feature.polygons)
            outlines.push_back(&polygon.rings.front());
    const GeoBox box = geoBoxOf(outlines);
    // When the chosen projection is the suited one, or none is chosen, the suited settings are
    // kept as they are.
    ProjectionSettings settings = ::suitedProjection(box);
    if (!options.projection.isEmpty() && options.projection != settings.name) {
        // The chosen projection centred on the regions, a conic between their parallels.
        const QString name = options.projection;
        settings = ProjectionSettings();
        settings.name = name;
        // Rotating by the negated centre longitude, rounded to two decimals, brings the regions to
        // the middle of the projection.
        const double lng = roundTo(-box.centreLng(), 2);
        if (name.startsWith(QLatin1String("geoAzimuthal")) ||
            name == QLatin1String("geoOrthographic")) {
            settings.rotate = std::array<double, 2>{lng, roundTo(-box.centreLat(), 2)};
        } else if (name.startsWith(QLatin1String("geoConic"))) {
            settings.rotate = std::array<double, 2>{lng, 0};
            // Standard parallels lie a quarter of the box height either side of its centre. A box
            // centred on 40° and 20° high gives 35 and 45.
            settings.parallels =
                std::array<double, 2>{roundTo(box.centreLat() - box.height() / 4, 1),
                                      roundTo(box.centreLat() + box.height() / 4, 1)};
        } else if (name != QLatin1String("geoAlbers")) {
            // geoAlbers keeps its default settings with no rotation.
            settings.rotate = std::array<double, 2>{lng, 0};
        }
    }
    mProjectionSettings = settings;
    mProjection = std::make_unique<Projection>(settings);

    // The publish size: 940 pixels wide and as high as the map needs up to 640, else 640
    // high and as wide as it needs; never below 360 x 300; 10 pixels of margin each side.
    mProjection->fitExtent(0, 0, 940, 940 * 4, outlines);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const double aspect =
        mProjection->bounds(outlines, x0, y0, x1, y1) ? (y1 - y0) / (x1 - x0) : 640.0 / 940;
    // Wide maps keep 960 wide: an aspect of 0.5 gives a height of max(300, 470) + 20 = 490. A tall
    // map with aspect 2 gives max(360, 320) + 20 = 380 wide and 660 high. If bounds fail, the
    // aspect taken is the 640 / 940 limit.
    if (aspect <= 640.0 / 940) {
        mWidth = 960;
        mHeight = std::max(300, int(std::ceil(940 * aspect))) + 20;
    } else {
        mWidth = std::max(360, int(std::ceil(640 / aspect))) + 20;
        mHeight = 660;
    }
    // Refit inside the final size less the 10-pixel margin. The scale used for simplifying below
    // comes from this fit.
    mProjection->fitExtent(10, 10, mWidth - 10, mHeight - 10, outlines);
    double lng = 0, lat = 0;
    // The starting view is the place under the canvas centre. It falls back to the box centre when
    // the projection cannot invert that point.
    if (mProjection->invert(mWidth / 2.0, mHeight / 2.0, lng, lat)) {
        mViewLng = roundTo(lng, 4);
        mViewLat = roundTo(lat, 4);
    } else {
        mViewLng = roundTo(box.centreLng(), 4);
        mViewLat = roundTo(box.centreLat(), 4);
    }

    // What the map shows at its publish size on a high-density screen: a point goes when its
    // triangle covers less than a square device pixel (half a CSS pixel across) at the
    // middle detail, eight times as wide at the coarsest, nothing at the finest.
    const double detail = std::clamp(options.detail, 0.0, 1.0);
    double minWeight = 0;
    if (detail < 0.999) {
        // Dividing by the projection's scale turns pixels into an angle. Detail 0.5 gives 8^0 / (2
        // · scale), detail 0 gives eight times that and detail 1 an eighth. It is squared because
        // the weights are areas in square radians, and at detail 0.999 or more it stays 0 so every
        // point is kept.
        const double pixel = std::pow(8.0, 1 - 2 * detail) / (2 * mProjection->scale());
        minWeight = pixel * pixel;
    }
    mTopology.simplify(minWeight);
    return true;
}

std::vector<GeoPolygon> UserTemplate::regionPolygons(size_t index) const
{
    // index counts in the name-sorted list, so it goes through mTopologyIndex to reach the
    // topology's region.
    return mTopology.regionPolygons(mTopologyIndex[index]);
}

QByteArray UserTemplate::mapFileContent(int id) const
{
    // Built by hand: rotate and parallels are written only when set, so the suited projection's
    // own settings pass through unchanged.
    std::string projection = "{\"name\":" + jsonText(mProjectionSettings.name);
    if (mProjectionSettings.rotate)
        projection += ",\"rotate\":" + numbers(*mProjectionSettings.rotate);
    if (mProjectionSettings.parallels)
        projection += ",\"parallels\":" + numbers(*mProjectionSettings.parallels);
    projection += "}";
    std::string regions;
    for (const UserRegion &region : mRegions) {
        if (!regions.empty())
            regions += ',';
        regions += "\"" + std::to_string(region.id) + "\":{\"name\":" + jsonText(region.name) +
                   ",\"abbr\":" + jsonText(region.abbr) + "}";
    }
    // The file is a script call. Its "object" name must match the name given to topoJson below,
    // and its padding matches the 10-pixel margin used in arrange.
    std::string text =
        "ctv5.registerMap({\"id\":" + std::to_string(id) +
        ",\"title\":" + jsonText(mOptions.title) + ",\"projection\":" + projection +
        ",\"object\":\"regions\",\"padding\":10,\"credit\":" + jsonText(mOptions.credit) +
        ",\"regions\":{" + regions + "},\"topology\":";
    text += mTopology.topoJson("regions");
    text += "});\n";
    return QByteArray::fromStdString(text);
}

QByteArray UserTemplate::mapDataContent(int id) const
{
    // Lists the same ids, names and abbreviations as the map file under "geometry", with no
    // shapes.
    std::string text = "{\"id\":" + std::to_string(id) + ",\"title\":" + jsonText(mOptions.title) +
                       ",\"geometry\":{";
    bool first = true;
    for (const UserRegion &region : mRegions) {
        if (!first)
            text += ',';
        first = false;
        text += "\"" + std::to_string(region.id) + "\":{\"name\":" + jsonText(region.name) +
                ",\"abbr\":" + jsonText(region.abbr) + "}";
    }
    text += "}}";
    return QByteArray::fromStdString(text);
}

QByteArray UserTemplate::userMapContent(int id) const
{
    // Uses the size and view worked out by arrange, so arrange must run before this.
    TcvRegionList list;
    for (const UserRegion &region : mRegions)
        list.GetOrAdd(region.id)->name = region.name;
    TemplateDocSettings settings;
    settings.mapId = id;
    settings.title = mOptions.title;
    settings.subtitle = mOptions.subtitle;
    settings.width = mWidth;
    settings.height = mHeight;
    settings.lat = mViewLat;
    settings.lng = mViewLng;
    return templateUserMapFile(settings, list);
}

Result UserTemplate::write(const QString &mapsFolder, int id,
                           const ThumbnailWriter &drawThumbnail) const
{
    const QString maps = IncludeTrailingBackslash(mapsFolder);
    const QString target = maps + QString::number(id);
    // An existing template is never overwritten or touched.
    if (QFileInfo::exists(target))
        return Result::fileError(
            QStringLiteral("\"%1\" already exists").arg(QDir::toNativeSeparators(target)));
    // Folders whose name is not a number are not templates, so the catalogue never sees this
    // one half written.
    const QString staging = maps + QStringLiteral(".new-%1").arg(id);
    // Removes what a failed earlier run left in the staging folder before making it afresh.
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging))
        return Result::fileError(
            QStringLiteral("Cannot make \"%1\"").arg(QDir::toNativeSeparators(staging)));
    // Every failure after the staging folder exists removes it, so nothing half written stays
    // behind.
    const auto fail = [&](const Result &result) {
        QDir(staging).removeRecursively();
        return result;
    };
    const QString folder = IncludeTrailingBackslash(staging);
    // All three contents are built before any file is written.
    const std::pair<QString, QByteArray> files[] = {
        {MapFileName(folder, id, false), mapFileContent(id)},
        {MapDataFileName(folder, id, false), mapDataContent(id)},
        {UserMapFileName(folder, id, false), userMapContent(id)},
    };
    for (const auto &[path, bytes] : files)
        if (const Result written = writeFileSafely(path, bytes); !written)
            return fail(written);
    if (drawThumbnail)
        if (const Result drawn = drawThumbnail(staging, id); !drawn)
            return fail(drawn);
    // The folder appears under its numbered name in one rename, only once every file and the
    // thumbnail are in place.
    if (!QDir().rename(staging, target))
        return fail(Result::fileError(
            QStringLiteral("Cannot move \"%1\" to \"%2\"")
                .arg(QDir::toNativeSeparators(staging), QDir::toNativeSeparators(target))));
    return Result::ok();
}

Result exportTemplatePackage(const QString &mapsFolder, const QList<int> &ids,
                             const QString &packageFile)
{
    // The temporary folder and its copies are removed when staging goes out of scope, on every
    // return.
    QTemporaryDir staging;
    if (!staging.isValid())
        return Result::fileError(QStringLiteral("Cannot make a temporary folder"));
    if (ids.isEmpty())
        return Result::readError(QStringLiteral("No template to pack"));
    const QString maps = IncludeTrailingBackslash(mapsFolder);
    for (int id : ids) {
        const QString source = maps + QString::number(id);
        // A template counts as installed when its user map file exists in its numbered folder.
        if (!QFileInfo(UserMapFileName(maps, id, true)).isFile())
            return Result::fileError(QStringLiteral("Template %1 is not installed in \"%2\"")
                                         .arg(id)
                                         .arg(QDir::toNativeSeparators(mapsFolder)));
        const QString target = staging.filePath(QString::number(id));
        if (!QDir().mkpath(target) || !CopyFolder(source, target))
            return Result::fileError(QStringLiteral("Cannot copy template %1").arg(id));
    }
    // The staged folders are checked as the installer checks a package. Nothing is written to
    // packageFile when the check fails.
    if (const Result checked = checkUnpackedPackage(staging.path()); !checked)
        return checked;
    return CreateProjectArchive(staging.path(), packageFile, 6);
}
