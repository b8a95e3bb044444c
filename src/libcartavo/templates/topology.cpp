// SPDX-License-Identifier: GPL-3.0-or-later
#include "topology.h"

#include "model/json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180;
// Every point is rounded to integer steps from 0 to kGrid across the extent of all regions,
// separately in each direction.
constexpr int32_t kGrid = (1 << 20) - 1;

// Scrambles the bits of key and folds them into h. It hashes point sequences in arcFor and
// combines a point's two neighbour keys in build. The result depends on order, so build sorts the
// two neighbours first.
uint64_t mix(uint64_t h, uint64_t key)
{
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return (h ^ key) * 0x100000001b3ULL;
}

// A point where a ring is visited, with its two neighbours in either order.
struct Visit
{
    // Sorting by key, then neighbours, puts every visit of the same point next to each other, so
    // junctions are found by comparing adjacent entries.
    uint64_t key;
    uint64_t neighbours;
    bool operator<(const Visit &o) const
    {
        return key < o.key || (key == o.key && neighbours < o.neighbours);
    }
};

// A binary heap of the interior points of one arc by effective area, with each point's
// place kept so that a neighbour's new area can move it.
class AreaHeap
{
public:
    // The heap keeps a reference to area instead of a copy, so it sees the caller's changes. After
    // changing an entry still in the heap, the caller must call update. A place of -1 marks an
    // index that is not in the heap.
    explicit AreaHeap(const std::vector<double> &area) : mArea(area)
    {
        mPlace.assign(area.size(), -1);
    }
    bool empty() const { return mHeap.empty(); }
    void push(int i)
    {
        mPlace[i] = int(mHeap.size());
        mHeap.push_back(i);
        up(mPlace[i]);
    }
    // The heap must not be empty. The last entry replaces the root and sinks, and the popped index
    // gets place -1.
    int pop()
    {
        const int top = mHeap.front();
        mPlace[top] = -1;
        const int last = mHeap.back();
        mHeap.pop_back();
        if (!mHeap.empty()) {
            mHeap[0] = last;
            mPlace[last] = 0;
            down(0);
        }
        return top;
    }
    // Both directions are tried because the new area may be larger or smaller. An index already
    // popped is ignored.
    void update(int i)
    {
        if (mPlace[i] < 0)
            return;
        up(mPlace[i]);
        down(mPlace[i]);
    }

private:
    bool less(int a, int b) const { return mArea[mHeap[a]] < mArea[mHeap[b]]; }
    void swap(int a, int b)
    {
        std::swap(mHeap[a], mHeap[b]);
        mPlace[mHeap[a]] = a;
        mPlace[mHeap[b]] = b;
    }
    void up(int at)
    {
        while (at > 0) {
            const int parent = (at - 1) / 2;
            if (!less(at, parent))
                return;
            swap(at, parent);
            at = parent;
        }
    }
    void down(int at)
    {
        const int n = int(mHeap.size());
        for (;;) {
            int smallest = at;
            for (int child : {2 * at + 1, 2 * at + 2})
                if (child < n && less(child, smallest))
                    smallest = child;
            if (smallest == at)
                return;
            swap(at, smallest);
            at = smallest;
        }
    }
    const std::vector<double> &mArea;
    std::vector<int> mHeap;
    std::vector<int> mPlace;
};

} // namespace

// Visits each ring point once, arc by arc, skipping each arc's last stored point because it is the
// next arc's first. A negative reference ~arc is walked backwards. For an arc stored at points
// 10..14, a forward walk visits 10 to 13 and a reversed walk visits 14 down to 11.
template<typename F>
void RegionTopology::forRingPoints(const Ring &ring, F &&f) const
{
    for (uint32_t a = ring.firstArc; a < ring.firstArc + ring.arcCount; ++a) {
        const int32_t ref = mRingArcs[a];
        const uint32_t arc = ref < 0 ? uint32_t(~ref) : uint32_t(ref);
        const uint32_t start = mArcStart[arc], end = mArcStart[arc + 1];
        if (ref >= 0) {
            for (uint32_t i = start; i + 1 < end; ++i)
                f(i);
        } else {
            for (uint32_t i = end - 1; i > start; --i)
                f(i);
        }
    }
}

// Returns the index of a stored arc with the same points, ~index when it is stored in the reverse
// order, or else appends a new one. Hash hits are confirmed point by point because different
// sequences can share a hash. mArcStart always has one entry more than there are arcs, the last
// equal to mPoints.size().
int RegionTopology::arcFor(const std::vector<Pt> &points, bool closed)
{
    const auto hashOf = [](auto begin, auto end) {
        uint64_t h = 0xcbf29ce484222325ULL;
        for (auto it = begin; it != end; ++it)
            h = mix(h, it->key());
        return h;
    };
    const auto find = [&](uint64_t hash, auto begin, auto end) -> int {
        const auto range = mArcIndex.equal_range(hash);
        const size_t size = size_t(std::distance(begin, end));
        for (auto it = range.first; it != range.second; ++it) {
            const uint32_t start = mArcStart[it->second], stop = mArcStart[it->second + 1];
            if (stop - start == size && std::equal(begin, end, mPoints.begin() + start))
                return int(it->second);
        }
        return -1;
    };
    std::vector<Pt> forward;
    std::vector<Pt> backward;
    if (closed) {
        // A ring with no junction: one closed arc, started at its least point so that the
        // same ring of a neighbour (an island and the hole it fills) is found again.
        const auto least = std::min_element(points.begin(), points.end());
        forward.assign(least, points.end());
        forward.insert(forward.end(), points.begin(), least);
        // The least point is repeated at the end, so the closed arc starts and ends there.
        // forRingPoints then skips the repeat. Its reversal starts at the same point, so a
        // neighbour going the other way round matches as ~index.
        forward.push_back(forward.front());
        backward.assign(forward.rbegin(), forward.rend());
    } else {
        forward = points;
        backward.assign(points.rbegin(), points.rend());
    }
    const uint64_t hash = hashOf(forward.begin(), forward.end());
    if (const int found = find(hash, forward.begin(), forward.end()); found >= 0)
        return found;
    const uint64_t reverseHash = hashOf(backward.begin(), backward.end());
    if (const int found = find(reverseHash, backward.begin(), backward.end()); found >= 0)
        return ~found;
    // The new arc's index is the arc count before the append.
    const uint32_t index = uint32_t(mArcStart.size() - 1);
    mPoints.insert(mPoints.end(), forward.begin(), forward.end());
    mArcStart.push_back(uint32_t(mPoints.size()));
    mArcIndex.emplace(hash, index);
    return int(index);
}

bool RegionTopology::build(const std::vector<Region> &regions, const Progress &progress)
{
    *this = RegionTopology();
    // The first pass takes the box over every point of every region. It fixes the grid origin and
    // step.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    for (const Region &region : regions)
        for (const GeoPolygon &polygon : *region.polygons)
            for (const GeoRing &ring : polygon.rings)
                for (const GeoPoint &p : ring) {
                    x0 = std::min(x0, p.lng);
                    x1 = std::max(x1, p.lng);
                    y0 = std::min(y0, p.lat);
                    y1 = std::max(y1, p.lat);
                }
    mArcStart.push_back(0);
    // With no points, x1 stays at minus infinity. The topology is then left empty apart from
    // mArcStart's leading 0, and the build still counts as done.
    if (!(x1 >= x0))
        return true;
    mX0 = x0;
    mY0 = y0;
    // Degrees per grid step. A zero extent gets 1 to avoid dividing by zero. Longitudes from -10
    // to 30 give 40 / 1048575 degrees per step.
    mKx = x1 > x0 ? (x1 - x0) / kGrid : 1;
    mKy = y1 > y0 ? (y1 - y0) / kGrid : 1;

    // The rings on the grid, outlines clockwise and holes counter-clockwise (x east, y
    // north), without repeated points and without rings that have no area left.
    std::vector<std::vector<Pt>> rings;
    std::vector<int> ringSign;
    for (const Region &region : regions) {
        RegionEntry entry{region.id, uint32_t(mPolygons.size()), 0};
        for (const GeoPolygon &polygon : *region.polygons) {
            Polygon built{uint32_t(rings.size()), 0};
            for (size_t r = 0; r < polygon.rings.size(); ++r) {
                std::vector<Pt> pts;
                pts.reserve(polygon.rings[r].size());
                for (const GeoPoint &p : polygon.rings[r]) {
                    const Pt q{int32_t(std::lround((p.lng - x0) / mKx)),
                               int32_t(std::lround((p.lat - y0) / mKy))};
                    // Points that round to the same grid cell as the one before are dropped.
                    if (pts.empty() || !(pts.back() == q))
                        pts.push_back(q);
                }
                // Drops the closing point, and any others equal to the first.
                while (pts.size() > 1 && pts.front() == pts.back())
                    pts.pop_back();
                // Twice the signed shoelace area. It is positive for a counter-clockwise ring with
                // y north.
                double area = 0;
                for (size_t i = 0, n = pts.size(); i < n; ++i) {
                    const Pt &a = pts[i], &b = pts[(i + 1) % n];
                    area += double(a.x) * b.y - double(b.x) * a.y;
                }
                // Rings with fewer than three points or no area are dropped. A dropped outline
                // takes its holes with it, because the loop stops.
                if (pts.size() < 3 || area == 0) {
                    if (r == 0)
                        break; // an outline with no area: the polygon is gone
                    continue;
                }
                const bool hole = r > 0;
                // After this step outlines have negative area and holes positive, matching
                // ringSign. simplify relies on that sign to detect a ring that flipped.
                if ((area < 0) == hole)
                    std::reverse(pts.begin(), pts.end());
                rings.push_back(std::move(pts));
                ringSign.push_back(hole ? 1 : -1);
                ++built.ringCount;
            }
            if (built.ringCount) {
                mPolygons.push_back(built);
                ++entry.polygonCount;
            }
        }
        // Each region gets an entry, even with no polygons left, so entry indices follow the order
        // of the regions.
        mRegions.push_back(entry);
    }
    if (progress.cancelled())
        return false;
    progress.report(20);

    // Junctions: points where rings meet with different neighbours. Cutting every ring at
    // the same points gives the shared arcs.
    std::unordered_set<uint64_t> junctions;
    {
        size_t total = 0;
        for (const auto &pts : rings)
            total += pts.size();
        // Each point visit records the unordered pair of its neighbours. A shared border walked by
        // two rings in either direction gives equal pairs. A point reached with two different
        // pairs is where borders part, so it becomes a junction.
        std::vector<Visit> visits;
        visits.reserve(total);
        for (const auto &pts : rings) {
            const size_t n = pts.size();
            for (size_t i = 0; i < n; ++i) {
                const uint64_t a = pts[(i + n - 1) % n].key(), b = pts[(i + 1) % n].key();
                visits.push_back({pts[i].key(), mix(mix(0, std::min(a, b)), std::max(a, b))});
            }
        }
        std::sort(visits.begin(), visits.end());
        for (size_t i = 1; i < visits.size(); ++i)
            if (visits[i].key == visits[i - 1].key &&
                visits[i].neighbours != visits[i - 1].neighbours)
                junctions.insert(visits[i].key);
    }
    if (progress.cancelled())
        return false;
    progress.report(45);

    mPoints.reserve(rings.size() * 8);
    std::vector<Pt> current;
    for (size_t r = 0; r < rings.size(); ++r) {
        const auto &pts = rings[r];
        const size_t n = pts.size();
        Ring ring{uint32_t(mRingArcs.size()), 0, ringSign[r]};
        // The first junction on the ring, or n when there is none.
        size_t first = n;
        for (size_t i = 0; i < n && first == n; ++i)
            if (junctions.count(pts[i].key()))
                first = i;
        if (first == n) {
            mRingArcs.push_back(arcFor(pts, true));
            ring.arcCount = 1;
        } else {
            // The walk starts at the first junction and goes once round, back to it. An arc is
            // closed at every junction, and the last arc ends at the starting point. Six points
            // with junctions at 1 and 4 give arcs 1-2-3-4 and 4-5-0-1.
            current.assign(1, pts[first]);
            for (size_t k = 1; k <= n; ++k) {
                const Pt &p = pts[(first + k) % n];
                current.push_back(p);
                if (k == n || junctions.count(p.key())) {
                    mRingArcs.push_back(arcFor(current, false));
                    ++ring.arcCount;
                    current.assign(1, p);
                }
            }
        }
        mRings.push_back(ring);
        if ((r & 1023) == 0 && progress.cancelled())
            return false;
    }
    // The hash index only serves deduplication while arcs are built.
    mArcIndex.clear();
    rings.clear();
    progress.report(70);

    // Arc endpoints are never weighed and keep infinite weight, so simplify never drops them. This
    // keeps shared borders joined.
    mWeight.assign(mPoints.size(), std::numeric_limits<double>::infinity());
    for (size_t arc = 0; arc + 1 < mArcStart.size(); ++arc) {
        weighArc(arc);
        if ((arc & 4095) == 0 && progress.cancelled())
            return false;
    }
    // All points are kept until simplify is called.
    mKeep.assign(mPoints.size(), 1);
    progress.report(100);
    return true;
}

void RegionTopology::weighArc(size_t arc)
{
    const uint32_t start = mArcStart[arc];
    const int n = int(mArcStart[arc + 1] - start);
    // An arc of two points has no interior point to weigh.
    if (n < 3)
        return;
    std::vector<double> lambda(n), phi(n);
    for (int i = 0; i < n; ++i) {
        lambda[i] = lng(mPoints[start + i].x) * kRadians;
        phi[i] = lat(mPoints[start + i].y) * kRadians;
    }
    // Effective area of the triangle at b, on the sphere for a small triangle.
    const auto triangle = [&](int a, int b, int c) {
        return 0.5 *
               std::abs((lambda[b] - lambda[a]) * (phi[c] - phi[a]) -
                        (lambda[c] - lambda[a]) * (phi[b] - phi[a])) *
               std::cos(phi[b]);
    };
    std::vector<int> previous(n), next(n);
    std::vector<double> area(n, std::numeric_limits<double>::infinity());
    AreaHeap heap(area);
    for (int i = 1; i < n - 1; ++i) {
        previous[i] = i - 1;
        next[i] = i + 1;
        area[i] = triangle(i - 1, i, i + 1);
        heap.push(i);
    }
    // Weights never decrease in removal order. If removal areas come out as 5 and then 3, the
    // second is stored as 5. A threshold therefore removes the points in the order they were
    // removed here.
    double largest = 0;
    while (!heap.empty()) {
        const int i = heap.pop();
        // A point never weighs less than one removed before it.
        if (area[i] < largest)
            area[i] = largest;
        else
            largest = area[i];
        mWeight[start + i] = area[i];
        // The neighbours are relinked around the removed point and their areas recomputed. Indices
        // 0 and n-1 are endpoints, never in the heap, so they are not updated.
        const int p = previous[i], q = next[i];
        if (p > 0) {
            next[p] = q;
            area[p] = triangle(previous[p], p, q);
            heap.update(p);
        }
        if (q < n - 1) {
            previous[q] = p;
            area[q] = triangle(p, q, next[q]);
            heap.update(q);
        }
    }
}

// Keeps points whose weight reaches minWeight, or every point when minWeight is 0 or below. Arcs
// are shared, so a point restored for one ring stays restored for every ring that uses its arc.
void RegionTopology::simplify(double minWeight)
{
    for (size_t i = 0; i < mPoints.size(); ++i)
        mKeep[i] = minWeight <= 0 || mWeight[i] >= minWeight;
    std::vector<uint32_t> points;
    for (const Ring &ring : mRings) {
        points.clear();
        forRingPoints(ring, [&](uint32_t i) { points.push_back(i); });
        size_t kept = 0;
        for (uint32_t i : points)
            kept += mKeep[i] ? 1 : 0;
        if (kept < 3) {
            std::vector<uint32_t> dropped;
            for (uint32_t i : points)
                if (!mKeep[i])
                    dropped.push_back(i);
            // With one point kept and ten dropped, the two heaviest dropped points are restored.
            const size_t more = std::min(dropped.size(), 3 - kept);
            std::partial_sort(dropped.begin(), dropped.begin() + more, dropped.end(),
                              [&](uint32_t a, uint32_t b) { return mWeight[a] > mWeight[b]; });
            for (size_t k = 0; k < more; ++k)
                mKeep[dropped[k]] = 1;
        }
        // A ring that would turn the other way round is kept whole.
        double area = 0;
        const Pt *first = nullptr;
        const Pt *last = nullptr;
        for (uint32_t i : points) {
            if (!mKeep[i])
                continue;
            const Pt &p = mPoints[i];
            if (last)
                area += double(last->x) * p.y - double(p.x) * last->y;
            else
                first = &p;
            last = &p;
        }
        if (first && last)
            area += double(last->x) * first->y - double(first->x) * last->y;
        if (area == 0 || (area > 0) != (ring.sign > 0))
            for (uint32_t i : points)
                mKeep[i] = 1;
    }
}

// Counts each stored point once, so points on shared arcs count once.
size_t RegionTopology::keptPointCount() const
{
    return size_t(std::count(mKeep.begin(), mKeep.end(), 1));
}

// The ring comes back open: its first point is not repeated at the end.
GeoRing RegionTopology::ringCoordinates(const Ring &ring) const
{
    GeoRing coordinates;
    forRingPoints(ring, [&](uint32_t i) {
        if (mKeep[i])
            coordinates.push_back({lng(mPoints[i].x), lat(mPoints[i].y)});
    });
    return coordinates;
}

std::vector<GeoPolygon> RegionTopology::regionPolygons(size_t region) const
{
    std::vector<GeoPolygon> polygons;
    const RegionEntry &entry = mRegions[region];
    for (uint32_t p = entry.firstPolygon; p < entry.firstPolygon + entry.polygonCount; ++p) {
        GeoPolygon polygon;
        for (uint32_t r = mPolygons[p].firstRing;
             r < mPolygons[p].firstRing + mPolygons[p].ringCount; ++r)
            polygon.rings.push_back(ringCoordinates(mRings[r]));
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

std::vector<GeoRing> RegionTopology::allRings() const
{
    std::vector<GeoRing> rings;
    rings.reserve(mRings.size());
    for (const Ring &ring : mRings)
        rings.push_back(ringCoordinates(ring));
    return rings;
}

// Writes TopoJSON with every grid coordinate rescaled so that 0 to the largest used grid value
// maps to 0 to quantization - 1. With quantization 10000, the largest value maps to 9999. The
// transform's scale is degrees per quantised step, and its translate is the grid origin.
std::string RegionTopology::topoJson(const std::string &objectName, int quantization) const
{
    const double steps = quantization - 1;
    int32_t gx = 0, gy = 0;
    for (const Pt &p : mPoints) {
        gx = std::max(gx, p.x);
        gy = std::max(gy, p.y);
    }
    // The upper corner comes from the largest grid values actually stored, which can lie just
    // inside the box found in build.
    const double x1 = lng(gx), y1 = lat(gy);
    const auto q = [&](int32_t v, int32_t extent) {
        return extent ? int64_t(std::llround(double(v) * steps / extent)) : int64_t(0);
    };
    const auto number = [](double v) {
        return numberTextUtf8(v);
    };

    std::string out;
    out.reserve(mPoints.size() * 6 + mRingArcs.size() * 6 + 4096);
    out += "{\"type\":\"Topology\",\"bbox\":[" + number(mX0) + "," + number(mY0) + "," +
           number(x1) + "," + number(y1) + "],\"transform\":{\"scale\":[" +
           number(gx ? (x1 - mX0) / steps : 1) + "," + number(gy ? (y1 - mY0) / steps : 1) +
           "],\"translate\":[" + number(mX0) + "," + number(mY0) + "]},\"objects\":{" +
           Json(objectName).dump() + ":{\"type\":\"GeometryCollection\",\"geometries\":[";
    for (size_t r = 0; r < mRegions.size(); ++r) {
        const RegionEntry &entry = mRegions[r];
        if (r)
            out += ',';
        out += "{\"type\":\"MultiPolygon\",\"arcs\":[";
        for (uint32_t p = entry.firstPolygon; p < entry.firstPolygon + entry.polygonCount; ++p) {
            if (p != entry.firstPolygon)
                out += ',';
            out += '[';
            const Polygon &polygon = mPolygons[p];
            for (uint32_t g = polygon.firstRing; g < polygon.firstRing + polygon.ringCount; ++g) {
                if (g != polygon.firstRing)
                    out += ',';
                out += '[';
                const Ring &ring = mRings[g];
                for (uint32_t a = ring.firstArc; a < ring.firstArc + ring.arcCount; ++a) {
                    if (a != ring.firstArc)
                        out += ',';
                    // Reversed arcs are written as ~index, the same convention TopoJSON uses.
                    out += std::to_string(mRingArcs[a]);
                }
                out += ']';
            }
            out += ']';
        }
        out += "],\"id\":" + std::to_string(entry.id) + "}";
    }
    out += "]}},\"arcs\":[";
    for (size_t arc = 0; arc + 1 < mArcStart.size(); ++arc) {
        if (arc)
            out += ',';
        out += '[';
        // Arc positions are written as differences from the previous written position, starting
        // from 0 0. Dropped points are skipped, and so are points equal to the last one written
        // once quantised.
        int64_t px = 0, py = 0;
        int written = 0;
        for (uint32_t i = mArcStart[arc]; i < mArcStart[arc + 1]; ++i) {
            if (!mKeep[i])
                continue;
            const int64_t x = q(mPoints[i].x, gx), y = q(mPoints[i].y, gy);
            if (written && x == px && y == py)
                continue;
            if (written)
                out += ',';
            out += '[' + std::to_string(x - px) + ',' + std::to_string(y - py) + ']';
            px = x;
            py = y;
            ++written;
        }
        // When deduplication leaves one position, a zero delta repeats it.
        if (written == 1)
            out += ",[0,0]"; // an arc is two points at least
        out += ']';
    }
    out += "]}";
    return out;
}
