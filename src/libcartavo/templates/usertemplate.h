// SPDX-License-Identifier: GPL-3.0-or-later
// A template of the user's own: regions read from a geometry file, given ids, fitted to a
// projection, simplified for the size the map is shown at and written as the three files of
// a shipped template. Its id lies in a range of its own, so it never meets a shipped
// template or one from a package made by others; the chooser lists it under "My Maps".
#pragma once

#include "base/result.h"
#include "geofile.h"
#include "projection.h"
#include "topology.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TcvTemplateCategoryList;
class TcvTemplateList;

// Shipped templates and packages use ids below this; user templates lie above it.
constexpr int kFirstUserTemplateId = 1000000000;
inline bool isUserTemplateId(int id)
{
    return id >= kFirstUserTemplateId;
}
// A free id of the user range: random, so that templates made by different users and
// exchanged as packages do not meet, and not yet a folder of mapsFolder.
int newUserTemplateId(const QString &mapsFolder);

// Appends the category "My Maps" with every user template of templates, when there is one.
void addMyMapsCategory(TcvTemplateCategoryList &categories, const TcvTemplateList &templates);

struct UserTemplateOptions
{
    QString title;
    QString subtitle;
    QString projection;  // empty: the one that suits the extent
    double detail = 0.5; // 0 coarse … 1 every point of the file
    QString credit;
};

struct UserRegion
{
    int id = 0;
    QString name;
    QString abbr;
};

class UserTemplate
{
public:
    UserTemplate();
    ~UserTemplate();

    // Takes the regions read from a file (with keys when an id field was chosen) and builds
    // their topology. Ids: the id field's values when all are positive whole numbers, else
    // 1, 2, … in the order of the id values, else in file order. False when cancelled.
    bool setFeatures(std::vector<GeoFeature> features, bool hasIdField,
                     const Progress &progress = {});
    const std::vector<UserRegion> &regions() const { return mRegions; } // by name
    ProjectionSettings suitedProjection() const;

    // Fits the projection to the regions, works out the publish size and the starting view
    // and simplifies for the detail level. False when the projection is not one we know.
    bool arrange(const UserTemplateOptions &options);
    const UserTemplateOptions &options() const { return mOptions; }
    const ProjectionSettings &projectionSettings() const { return mProjectionSettings; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // The projection fitted to the publish size, as the engine fits it.
    const Projection &projection() const { return *mProjection; }
    size_t pointCount() const { return mTopology.pointCount(); }
    size_t keptPointCount() const { return mTopology.keptPointCount(); }
    // The kept outline of the region at a place of regions().
    std::vector<GeoPolygon> regionPolygons(size_t index) const;

    QByteArray mapFileContent(int id) const;
    QByteArray mapDataContent(int id) const;
    QByteArray userMapContent(int id) const;

    // Writes maps/N/ (the three files, then the thumbnail by drawThumbnail into the folder
    // given) through a hidden folder beside it, so that a failure leaves no template behind.
    using ThumbnailWriter = std::function<Result(const QString &folder, int id)>;
    Result write(const QString &mapsFolder, int id, const ThumbnailWriter &drawThumbnail) const;

private:
    std::vector<GeoFeature> mFeatures;
    std::vector<int> mIds;         // per feature
    std::vector<size_t> mRegionOf; // feature of each topology region
    std::vector<UserRegion> mRegions;
    std::vector<size_t> mTopologyIndex; // topology region of each entry of mRegions
    RegionTopology mTopology;
    UserTemplateOptions mOptions;
    ProjectionSettings mProjectionSettings;
    std::unique_ptr<Projection> mProjection;
    int mWidth = 960;
    int mHeight = 600;
    double mViewLat = 0;
    double mViewLng = 0;
};

// Packs template folders of mapsFolder into a map package (".cvt") that installs as any
// other: the package is checked as the installer checks it before the file is written.
Result exportTemplatePackage(const QString &mapsFolder, const QList<int> &ids,
                             const QString &packageFile);
