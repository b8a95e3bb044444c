// SPDX-License-Identifier: GPL-3.0-or-later
// Regions as a topology: every border between two neighbours is one arc that both rings
// use, so simplifying the arc once keeps the neighbours together (no gap, no overlap). The
// arcs are simplified by Visvalingam's effective area on the sphere: a point goes when the
// triangle it makes with its neighbours is smaller than a threshold, and points are only
// removed, never moved. Written as the engine's TopoJSON (quantized, delta-encoded arcs).
#pragma once

#include "geofile.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class RegionTopology
{
public:
    struct Region
    {
        int id = 0;
        const std::vector<GeoPolygon> *polygons = nullptr;
    };

    // Builds the arcs of the regions' rings on a grid of about a million steps across the
    // whole extent (points closer than a step become one, so borders drawn twice with
    // rounding differences still meet), then weighs every point. Rings are turned the way
    // the engine expects: outlines clockwise, holes counter-clockwise. False when cancelled.
    bool build(const std::vector<Region> &regions, const Progress &progress = {});

    // Marks the points kept at the threshold (square radians); 0 keeps every point. Every
    // ring keeps at least a triangle turning the way it did, so no region is lost or turned
    // inside out.
    void simplify(double minWeight);

    size_t regionCount() const { return mRegions.size(); }
    size_t pointCount() const { return mPoints.size(); }
    size_t keptPointCount() const;
    size_t arcCount() const { return mArcStart.empty() ? 0 : mArcStart.size() - 1; }

    // The kept outline of a region, in longitude and latitude.
    std::vector<GeoPolygon> regionPolygons(size_t region) const;
    std::vector<GeoRing> allRings() const; // every kept ring of every region

    // The TopoJSON topology with one object of that name: a MultiPolygon per region with
    // its id, the arcs quantized to quantization steps across the box.
    std::string topoJson(const std::string &objectName, int quantization = 100000) const;

private:
    struct Pt
    {
        int32_t x = 0;
        int32_t y = 0;
        bool operator==(const Pt &o) const { return x == o.x && y == o.y; }
        bool operator<(const Pt &o) const { return x < o.x || (x == o.x && y < o.y); }
        uint64_t key() const { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
    };
    struct Ring
    {
        uint32_t firstArc = 0; // into mRingArcs
        uint32_t arcCount = 0;
        int sign = 0; // +1 counter-clockwise, -1 clockwise, as built
    };
    struct Polygon
    {
        uint32_t firstRing = 0;
        uint32_t ringCount = 0;
    };
    struct RegionEntry
    {
        int id = 0;
        uint32_t firstPolygon = 0;
        uint32_t polygonCount = 0;
    };

    int arcFor(const std::vector<Pt> &points, bool closed);
    void weighArc(size_t arc);
    double lng(int32_t x) const { return mX0 + x * mKx; }
    double lat(int32_t y) const { return mY0 + y * mKy; }
    template<typename F>
    void forRingPoints(const Ring &ring, F &&f) const;
    GeoRing ringCoordinates(const Ring &ring) const;

    double mX0 = 0, mY0 = 0, mKx = 1, mKy = 1;
    int32_t mGrid = 0;
    std::vector<Pt> mPoints;         // every arc's points, one after the other
    std::vector<uint32_t> mArcStart; // arc i is mPoints[mArcStart[i] .. mArcStart[i + 1])
    std::vector<double> mWeight;     // per point
    std::vector<char> mKeep;         // per point
    std::vector<int32_t> mRingArcs;  // arc i, or ~i for arc i walked backwards
    std::vector<Ring> mRings;
    std::vector<Polygon> mPolygons;
    std::vector<RegionEntry> mRegions;
    std::unordered_multimap<uint64_t, uint32_t> mArcIndex; // arcs by hash, while building
};
