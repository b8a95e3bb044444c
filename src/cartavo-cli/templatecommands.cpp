// SPDX-License-Identifier: GPL-3.0-or-later
// Templates of the user's own: from a geometry file to a template in maps/, and templates
// packed as a map package.
#include "commands.h"

#include "base/files.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/usermap.h"
#include "templates/geofile.h"
#include "templates/usertemplate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

namespace Cli {

namespace {

// The low byte is red, the next is green and the third is blue; any higher bits are ignored.
// 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor qColor(TColor color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// The chooser's thumbnail, 240 x 200 (120 x 100 at twice the density): the template's
// starting map drawn from its simplified outlines, with its colours and thin borders.
Result drawThumbnail(const UserTemplate &map, const QString &folder, int id)
{
    // Loads the user map just written in folder for its background, default stroke and region
    // fills. It fits every region's outlines into the image with a 10-pixel margin, draws them,
    // and writes thumb.jpg at quality 85. A load error is returned as it came; a write error
    // becomes a fileError.
    TcvProject project;
    if (const Result read =
            project.LoadUserMap(UserMapFileName(folder + QLatin1Char('/'), id, false));
        !read)
        return read;
    const TcvUserMap &doc = *project.UserMap;
    constexpr int kWidth = 240;
    constexpr int kHeight = 200;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(qColor(doc.div.style.backgroundColor));

    // Each region's polygons are kept by index and reused for drawing. Only the first ring of each
    // polygon goes into the set used to fit the extent.
    std::vector<std::vector<GeoPolygon>> regions;
    std::vector<GeoRing> outlines;
    for (size_t i = 0; i < map.regions().size(); ++i) {
        regions.push_back(map.regionPolygons(i));
        for (const GeoPolygon &polygon : regions.back())
            outlines.push_back(polygon.rings.front());
    }
    // The pointers are taken only after outlines is complete, because a later push_back could move
    // its elements.
    std::vector<const GeoRing *> rings;
    for (const GeoRing &ring : outlines)
        rings.push_back(&ring);
    Projection projection(map.projectionSettings());
    // The regions are fitted into the box from 10,10 to 230,190.
    projection.fitExtent(10, 10, kWidth - 10, kHeight - 10, rings);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const size_t count = map.regions().size();
    // Borders get thinner as regions get more numerous: 500 regions give 0.1, 100 give 0.3, and 60
    // or fewer give 0.5.
    const double strokeWidth = count > 400 ? 0.1 : count > 60 ? 0.3 : 0.5;
    painter.setPen(QPen(qColor(doc.map.geometry_default.stroke), strokeWidth));
    for (size_t i = 0; i < count; ++i) {
        QPainterPath path;
        // Odd-even filling lets a ring inside another ring of the same region cut a hole.
        path.setFillRule(Qt::OddEvenFill);
        for (const GeoPolygon &polygon : regions[i]) {
            for (const GeoRing &ring : polygon.rings) {
                QPolygonF points;
                for (const GeoPoint &p : ring) {
                    double x = 0, y = 0;
                    // Points the projection rejects are dropped, and a ring left with fewer than
                    // three points is not drawn.
                    if (projection.project(p.lng, p.lat, x, y))
                        points << QPointF(x, y);
                }
                if (points.size() >= 3)
                    path.addPolygon(points), path.closeSubpath();
            }
        }
        const TcvGeometryItem *item = doc.map.geometry.Find(map.regions()[i].id);
        // A region missing from the user map is drawn light grey.
        painter.setBrush(item ? qColor(item->fill) : QColor(0xCC, 0xCC, 0xCC));
        painter.drawPath(path);
    }
    painter.end();
    const QString file = folder + QStringLiteral("/thumb.jpg");
    QImageWriter writer(file, "jpeg");
    writer.setQuality(85);
    if (!writer.write(image))
        return Result::fileError(
            QStringLiteral("Cannot write \"%1\": %2").arg(file, writer.errorString()));
    return Result::ok();
}

// Maps a geometry read error to an exit code: no areas gives ReadFailure, a field or layer name
// that does not exist gives Usage, and anything else gives DataFileFailure.
int geoErrorCode(GeoError error)
{
    switch (error) {
    case GeoError::NoAreas:
        return ReadFailure;
    case GeoError::UnknownField:
    case GeoError::UnknownLayer:
        return Usage;
    default:
        return DataFileFailure;
    }
}

// An empty folder means the running program's folder. "/opt/c" gives "/opt/c/maps".
QString programMaps(const QString &programFolder)
{
    const QString program =
        programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    return QDir(program).filePath(QStringLiteral("maps"));
}

} // namespace

// Reads a geometry file into a new template and writes it, with a thumbnail, under the maps folder
// using a fresh id. The id is printed to standard output; notes, skipped features and a summary go
// to the error stream.
int templateNew(const QStringList &args)
{
    static const QString usage = QStringLiteral(
        "Usage: cartavo-cli template new GEOFILE --name-field F [--id-field F] [--layer L] "
        "[--title T] [--subtitle S] [--projection P] [--detail 0..1] [PROGRAM_FOLDER]");
    static const QStringList names = {QStringLiteral("name-field"), QStringLiteral("id-field"),
                                      QStringLiteral("layer"),      QStringLiteral("title"),
                                      QStringLiteral("subtitle"),   QStringLiteral("projection"),
                                      QStringLiteral("detail")};
    QStringList positional;
    QHash<QString, QString> options;
    for (int i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(QLatin1String("--"))) {
            positional << args[i];
            continue;
        }
        const QString name = args[i].mid(2);
        // An option not in names, one with no value after it, or one given twice gives Usage.
        // Arguments not starting with "--" are positional.
        if (!names.contains(name) || i + 1 >= args.size() || options.contains(name)) {
            err(usage);
            return Usage;
        }
        options.insert(name, args[++i]);
    }
    bool detailOk = true;
    // Detail defaults to "0.5". Text that is not a number, or a value such as 1.5, gives Usage.
    const double detail =
        options.value(QStringLiteral("detail"), QStringLiteral("0.5")).toDouble(&detailOk);
    const QString projection = options.value(QStringLiteral("projection"));
    if (positional.isEmpty() || positional.size() > 2 ||
        options.value(QStringLiteral("name-field")).isEmpty() || !detailOk || detail < 0 ||
        detail > 1) {
        err(usage);
        return Usage;
    }
    // An empty projection is allowed and leaves settings.projection empty. A named one must be in
    // userProjectionNames.
    if (!projection.isEmpty() && !userProjectionNames().contains(projection)) {
        err(QStringLiteral("Unknown projection \"%1\"; the projections are: %2")
                .arg(projection, userProjectionNames().join(QStringLiteral(", "))));
        return Usage;
    }
    const QString geoPath = positional[0];
    // value(1) is empty when only GEOFILE is given, which selects the program folder.
    const QString maps = programMaps(positional.value(1));

    GeoFile file;
    if (!file.open(geoPath)) {
        err(file.errorMessage());
        return DataFileFailure;
    }
    GeoReadOptions read;
    read.layer = options.value(QStringLiteral("layer"));
    read.nameField = options.value(QStringLiteral("name-field"));
    read.idField = options.value(QStringLiteral("id-field"));
    GeoReadOutcome outcome = file.read(read);
    if (!outcome.isOk()) {
        err(outcome.message);
        return geoErrorCode(outcome.error);
    }
    for (const QString &note : std::as_const(outcome.notes))
        err(QStringLiteral("Note: %1").arg(note));
    for (const QString &skipped : std::as_const(outcome.skipped))
        err(QStringLiteral("Skipped %1").arg(skipped));

    UserTemplate map;
    // The second argument tells the template whether --id-field was given.
    map.setFeatures(std::move(outcome.features), !read.idField.isEmpty());
    UserTemplateOptions settings;
    // The title defaults to the geometry file's name without its extensions: "countries.geojson"
    // gives "countries".
    settings.title = options.value(QStringLiteral("title"), QFileInfo(geoPath).completeBaseName());
    settings.subtitle = options.value(QStringLiteral("subtitle"), QStringLiteral("Regions"));
    settings.projection = projection;
    settings.detail = detail;
    settings.credit = QStringLiteral("Your own geometry: %1").arg(QFileInfo(geoPath).fileName());
    map.arrange(settings);

    if (!QDir().mkpath(maps)) {
        err(QStringLiteral("Cannot make \"%1\"").arg(QDir::toNativeSeparators(maps)));
        return WriteFailure;
    }
    // The id is chosen from what maps already holds. write calls the lambda with the template's
    // folder and id so that drawThumbnail can draw into it.
    const int id = newUserTemplateId(maps);
    const Result written = map.write(maps, id, [&](const QString &folder, int mapId) {
        return drawThumbnail(map, folder, mapId);
    });
    if (!written) {
        err(written.message());
        return WriteFailure;
    }
    err(QStringLiteral("%1 regions, %2 x %3 pixels, %4, %5 of %6 points kept")
            .arg(map.regions().size())
            .arg(map.width())
            .arg(map.height())
            .arg(map.projectionSettings().name)
            .arg(map.keptPointCount())
            .arg(map.pointCount()));
    outLine(QString::number(id));
    return Ok;
}

// Prints one tab-separated line per layer: name, geometry type, feature count, and field names
// joined by commas.
int templateLayers(const QStringList &args)
{
    if (args.size() != 1) {
        err(QStringLiteral("Usage: cartavo-cli template layers GEOFILE"));
        return Usage;
    }
    GeoFile file;
    if (!file.open(args[0])) {
        err(file.errorMessage());
        return DataFileFailure;
    }
    for (const GeoLayerInfo &layer : file.layers())
        outLine(QStringLiteral("%1\t%2\t%3\t%4")
                    .arg(layer.name, layer.geometryType)
                    .arg(layer.featureCount)
                    .arg(layer.fields.join(QLatin1Char(','))));
    return Ok;
}

int templatePackage(const QStringList &args)
{
    static const QString usage =
        QStringLiteral("Usage: cartavo-cli template package ID[,ID...] OUT.cvt [PROGRAM_FOLDER]");
    if (args.size() < 2 || args.size() > 3) {
        err(usage);
        return Usage;
    }
    QList<int> ids;
    // Every comma-separated part must be a positive whole number. "3,,4" has an empty part and
    // gives Usage.
    for (const QString &part : args[0].split(QLatin1Char(','))) {
        bool ok = false;
        const int id = part.toInt(&ok);
        if (!ok || id <= 0) {
            err(usage);
            return Usage;
        }
        ids << id;
    }
    const Result packed = exportTemplatePackage(programMaps(args.value(2)), ids, args[1]);
    if (!packed) {
        err(packed.message());
        // A file error gives Failure; any other failure counts as an invalid package and gives
        // InvalidProject.
        return packed.kind() == Result::FileError ? Failure : InvalidProject;
    }
    // Prints the output path exactly as it was given.
    outLine(args[1]);
    return Ok;
}

} // namespace Cli
