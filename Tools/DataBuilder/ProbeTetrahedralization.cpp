/*
 * Splits a group of light probes into tetrahedra and surrounds them with outer cells, giving each
 * cell a matrix and neighbour indices. TetrahedralizeLightProbes checks the positions, runs
 * Delaunay on slightly moved copies, drops flat cells from the hull, and lets BuildCells derive
 * the matrices, links and hull rays from what remains. The moved and real positions share their
 * indices, so a cell's corner numbers hold for both arrays. In the result the inner cells come
 * first and the outer cells follow in hull face order, which the neighbour indices rely on.
 */
#include "Tools/DataBuilder/ProbeTetrahedralization.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "Runtime/Core/StringFormat.h"

namespace
{
// Doubles, because the moved probes differ from the real ones by about a millionth of the group's
// size, close to where a float's precision ends.
struct Point
{
    double x = 0.0, y = 0.0, z = 0.0;
};

Point operator-(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point operator+(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point operator*(const Point& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point Cross(const Point& a, const Point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Six times the signed volume of the tetrahedron these three edges span. Swapping two arguments
// flips the sign, which AddCell uses to orient its cells.
double Det(const Point& a, const Point& b, const Point& c) { return Dot(a, Cross(b, c)); }
Point ToPoint(const Vector3f& v) { return {v.x, v.y, v.z}; }
Vector3f ToVector(const Point& p)
{
    return Vector3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// Probes laid out on a grid put many cells' corners on one sphere; moving
// every probe by a fixed tiny amount makes the choice among them definite.
// The cells' matrices use the probes' real positions.
constexpr double kJitter = 1e-6;
// The enclosing cell's corners lie this many group sizes from its centre.
constexpr double kEnclosingScale = 300.0;
// A cell below this share of the group's cube has its four corners in one plane.
constexpr double kFlatCellVolume = 1e-9;
// Outer cells whose three hull rays are this close to one plane solve a quadratic.
constexpr double kCubicTermEpsilon = 1e-6;
// Stands in an outer cell's indices[3], where an inner cell has its fourth corner. The other outer
// value there is -1, for cells whose rows were divided by the cubic term.
constexpr int32_t kQuadraticOuterCell = -2;

// Hashes the seed in wrapping 32-bit arithmetic and maps it to the range -1 to 1: a hash of 0
// gives -1 and the largest gives 1. The result depends on the seed alone, so the same probes get
// the same cells on each run.
double JitterOffset(uint32_t seed)
{
    seed = seed * 747796405u + 2891336453u;
    seed = ((seed >> ((seed >> 28u) + 4u)) ^ seed) * 277803737u;
    seed = (seed >> 22u) ^ seed;
    return static_cast<double>(seed) / 4294967295.0 * 2.0 - 1.0;
}

// Four corner indices with the sphere through them. A replaced cell is marked dead instead of
// erased, so indices into m_Cells stay valid during an insertion.
struct Cell
{
    std::array<int, 4> v{};
    Point centre;
    double radiusSquared = 0.0;
    bool alive = true;
};

using TriangleKey = std::array<int, 3>;

// The three corners of the face across from corner `opposite`, sorted so that both cells at a face
// get the same key. For {7, 2, 9, 4} and opposite 1 the key is {4, 7, 9}.
TriangleKey SortedFace(const std::array<int, 4>& v, int opposite)
{
    TriangleKey key{};
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (i != opposite)
            key[static_cast<size_t>(n++)] = v[static_cast<size_t>(i)];
    std::sort(key.begin(), key.end());
    return key;
}

// Incremental builder for a single use: Build appends its enclosing corners to m_Points, so a
// second call would take them for probes. Call Cells only after Build has returned true.
class Delaunay
{
public:
    explicit Delaunay(std::vector<Point> points) : m_Points(std::move(points)) {}

    // Inserts every point into a cell that encloses them all, then drops
    // the cells touching its corners.
    bool Build(const Point& centre, double size)
    {
        // The probe count, and also the index of the first enclosing corner: any corner index from
        // here on is not a probe.
        const int first = static_cast<int>(m_Points.size());
        const double reach = size * kEnclosingScale;
        // Alternate corners of a cube form a regular tetrahedron. Its faces lie reach / sqrt(3)
        // from the centre, about 173 group sizes, so the probes are well inside.
        m_Points.push_back(centre + Point{reach, reach, reach});
        m_Points.push_back(centre + Point{-reach, -reach, reach});
        m_Points.push_back(centre + Point{-reach, reach, -reach});
        m_Points.push_back(centre + Point{reach, -reach, -reach});
        if (!AddCell({first, first + 1, first + 2, first + 3}))
            return false;
        for (int p = 0; p < first; ++p)
            if (!Insert(p))
                return false;
        for (Cell& cell : m_Cells)
            for (int corner : cell.v)
                if (corner >= first)
                    cell.alive = false;
        return true;
    }

    std::vector<std::array<int, 4>> Cells() const
    {
        std::vector<std::array<int, 4>> cells;
        for (const Cell& cell : m_Cells)
            if (cell.alive)
                cells.push_back(cell.v);
        return cells;
    }

private:
    // Stores the cell positively oriented, with its circumsphere. For edges (2,0,0), (0,2,0) and
    // (0,0,2) the determinant is 8 and each squared length is 4; the cross products sum to
    // (16,16,16), and 0.5 / 8 scales that to the offset (1,1,1), with a squared radius of 3.
    bool AddCell(std::array<int, 4> v)
    {
        const Point& a = m_Points[static_cast<size_t>(v[0])];
        Point u = m_Points[static_cast<size_t>(v[1])] - a;
        Point w = m_Points[static_cast<size_t>(v[2])] - a;
        const Point s = m_Points[static_cast<size_t>(v[3])] - a;
        double volume = Det(u, w, s);
        // The edges must be swapped together with the corners, since the centre formula needs them
        // in the order that gives the positive determinant.
        if (volume < 0.0)
        {
            std::swap(v[1], v[2]);
            std::swap(u, w);
            volume = -volume;
        }
        // Written as a negated test so that a NaN is refused along with zero, before the division
        // by the volume.
        if (!(volume > 0.0))
            return false;
        const Point offset =
            (Cross(w, s) * Dot(u, u) + Cross(s, u) * Dot(w, w) + Cross(u, w) * Dot(s, s)) * (0.5 / volume);
        Cell cell;
        cell.v = v;
        cell.centre = a + offset;
        cell.radiusSquared = Dot(offset, offset);
        m_Cells.push_back(cell);
        return true;
    }

    // Removes the cells whose sphere holds the point and fills the hole with cells that join the
    // point to the hole's boundary. One removed cell gives four new ones; two that share a face
    // have eight faces, of which the shared one counts twice, leaving six.
    bool Insert(int p)
    {
        const Point& point = m_Points[static_cast<size_t>(p)];
        std::map<TriangleKey, std::pair<size_t, int>> boundary;
        std::map<TriangleKey, int> faceUses;
        std::vector<size_t> bad;
        for (size_t c = 0; c < m_Cells.size(); ++c)
        {
            Cell& cell = m_Cells[c];
            if (!cell.alive)
                continue;
            const Point d = point - cell.centre;
            // The small margin leaves out a point that lies on the sphere within rounding.
            if (Dot(d, d) < cell.radiusSquared * (1.0 - 1e-12))
                bad.push_back(c);
        }
        if (bad.empty())
            return false;
        for (size_t c : bad)
        {
            m_Cells[c].alive = false;
            for (int i = 0; i < 4; ++i)
            {
                const TriangleKey key = SortedFace(m_Cells[c].v, i);
                // Counts the removed cells at this face and remembers the first. A count of two
                // means that the face was between two removed cells and vanishes with them.
                if (++faceUses[key] == 1)
                    boundary[key] = {c, i};
            }
        }
        // The map's key order fixes the order in which new cells are added, and so the numbering
        // of the final cells.
        for (const auto& [key, place] : boundary)
        {
            if (faceUses[key] != 1)
                continue;
            // A copy, taken from a dead cell that still keeps its corners. Putting the point in
            // place of the corner across from the face joins the two.
            std::array<int, 4> v = m_Cells[place.first].v;
            v[static_cast<size_t>(place.second)] = p;
            if (!AddCell(v))
                return false;
        }
        return true;
    }

    std::vector<Point> m_Points;
    std::vector<Cell> m_Cells;
};

// Six times the signed volume, since the determinant is not divided; the flatness limit is
// compared with this value.
double CellVolume(const std::vector<Point>& points, const std::array<int, 4>& v)
{
    const Point& a = points[static_cast<size_t>(v[0])];
    return Det(points[static_cast<size_t>(v[1])] - a, points[static_cast<size_t>(v[2])] - a,
               points[static_cast<size_t>(v[3])] - a);
}

// Cells without neighbours across a face: those faces are the hull.
std::map<TriangleKey, std::vector<std::pair<int, int>>> FacesOf(const std::vector<std::array<int, 4>>& cells)
{
    std::map<TriangleKey, std::vector<std::pair<int, int>>> faces;
    for (size_t c = 0; c < cells.size(); ++c)
        for (int i = 0; i < 4; ++i)
            faces[SortedFace(cells[c], i)].emplace_back(static_cast<int>(c), i);
    return faces;
}

// Measured at the positions passed in, which are the real ones: a cell that has volume only
// through the probes' small moves counts as flat. For a group 10 wide the limit is 1000 * 1e-9 =
// 1e-6.
bool IsFlat(const std::vector<Point>& points, double groupVolume, const std::array<int, 4>& cell)
{
    return std::fabs(CellVolume(points, cell)) <= kFlatCellVolume * groupVolume;
}

// Flat cells on the hull (a grid's side split both ways) are dropped until
// none is left there. One inside (four probes of a grid in one plane, split
// both ways by the cells on its two sides) stays: the walk passes it by its
// moved corners' matrix, and only points in its plane can stop in it.
void DropFlatHullCells(const std::vector<Point>& points, double groupVolume, std::vector<std::array<int, 4>>& cells)
{
    // Each drop shifts the later cells' indices and can bare another flat cell, so the faces are
    // gathered again before the next search. The loop ends after a search that drops nothing.
    for (bool dropped = true; dropped;)
    {
        dropped = false;
        const auto faces = FacesOf(cells);
        for (size_t c = 0; c < cells.size() && !dropped; ++c)
        {
            if (!IsFlat(points, groupVolume, cells[c]))
                continue;
            for (int i = 0; i < 4 && !dropped; ++i)
                if (faces.at(SortedFace(cells[c], i)).size() == 1)
                {
                    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(c));
                    dropped = true;
                }
        }
    }
}

// The inverse of the columns (V0 - V3, V1 - V3, V2 - V3).
Matrix3x4f InnerMatrix(const std::vector<Point>& points, const std::array<int, 4>& v)
{
    // Multiplying the result by P - V3 gives the weights of corners 0 to 2; the fourth weight is
    // one minus their sum.
    const Point& origin = points[static_cast<size_t>(v[3])];
    const Point c0 = points[static_cast<size_t>(v[0])] - origin;
    const Point c1 = points[static_cast<size_t>(v[1])] - origin;
    const Point c2 = points[static_cast<size_t>(v[2])] - origin;
    // The corners must not lie in one plane, or this divides by about zero. BuildCells therefore
    // passes the moved positions for a flat cell.
    const double inverseDet = 1.0 / Det(c0, c1, c2);
    const Point rows[3] = {Cross(c1, c2) * inverseDet, Cross(c2, c0) * inverseDet, Cross(c0, c1) * inverseDet};
    Matrix3x4f m;
    for (int r = 0; r < 3; ++r)
    {
        m.e[r][0] = static_cast<float>(rows[r].x);
        m.e[r][1] = static_cast<float>(rows[r].y);
        m.e[r][2] = static_cast<float>(rows[r].z);
    }
    return m;
}

// The coefficients of det(V0 + t r0 - P, V1 + t r1 - P, V2 + t r2 - P) in
// t, from the cubic term down, at one P.
std::array<double, 4> MovingFaceCoefficients(const Point v[3], const Point r[3], const Point& p)
{
    // A determinant is linear in each column, so the expansion sorts by how many columns take
    // their ray: three for the cubic term, two for the square, one for the linear and none for the
    // constant.
    const Point a0 = v[0] - p;
    const Point a1 = v[1] - p;
    const Point a2 = v[2] - p;
    return {Det(r[0], r[1], r[2]), Det(a0, r[1], r[2]) + Det(r[0], a1, r[2]) + Det(r[0], r[1], a2),
            Det(a0, a1, r[2]) + Det(a0, r[1], a2) + Det(r[0], a1, a2), Det(a0, a1, a2)};
}

// Each lower coefficient is affine in P: its rows come from P = 0 and the
// three unit points, divided by the cubic term when there is one.
void SetOuterCell(const Point v[3], const Point r[3], Tetrahedron& cell)
{
    // With a coefficient of 3 at the origin, 5 at (1,0,0) and a cubic term of 2, the scale is 0.5,
    // so column 0 gets (5 - 3) * 0.5 = 1 and column 3 gets 1.5. A row times (P, 1) then gives the
    // scaled coefficient at P.
    const std::array<double, 4> at0 = MovingFaceCoefficients(v, r, Point{});
    const Point units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::array<double, 4> atUnit[3];
    for (int i = 0; i < 3; ++i)
        atUnit[i] = MovingFaceCoefficients(v, r, units[i]);
    // The cubic term uses the rays alone and is the same for any P, so its value at the origin
    // decides for the whole cell.
    const bool cubic = std::fabs(at0[0]) > kCubicTermEpsilon;
    const double scale = cubic ? 1.0 / at0[0] : 1.0;
    cell.indices[3] = cubic ? -1 : kQuadraticOuterCell;
    for (int row = 0; row < 3; ++row)
    {
        // The cubic term gets no row, so row 0 holds the square term and row 2 the constant.
        const size_t term = static_cast<size_t>(row) + 1;
        for (int c = 0; c < 3; ++c)
            cell.matrix.e[row][c] = static_cast<float>((atUnit[c][term] - at0[term]) * scale);
        cell.matrix.e[row][3] = static_cast<float>(at0[term] * scale);
    }
}

// A face with a cell on one side only. `inner` is that cell's index, and the position in the hull
// list decides the index of the outer cell built on it.
struct HullFace
{
    int inner = 0;
    std::array<int, 3> corners{};  // wound so that (V2 - V0) x (V1 - V0) faces outwards
    Point outward;
};

// Links the inner cells and gathers the hull, then sums the hull rays, then adds the outer cells,
// which need the complete rays and edges. On false, data may be partly filled and the caller
// clears it.
bool BuildCells(const std::vector<Point>& points, const std::vector<Point>& moved, double groupVolume,
                const std::vector<std::array<int, 4>>& cells, LightProbeData& data, std::string& failure)
{
    const auto faces = FacesOf(cells);
    data.tetrahedra.assign(cells.size(), Tetrahedron{});
    for (size_t c = 0; c < cells.size(); ++c)
    {
        Tetrahedron& cell = data.tetrahedra[c];
        for (int i = 0; i < 4; ++i)
            cell.indices[i] = cells[c][static_cast<size_t>(i)];
        cell.matrix = InnerMatrix(IsFlat(points, groupVolume, cells[c]) ? moved : points, cells[c]);
    }
    std::vector<HullFace> hull;
    for (const auto& [key, uses] : faces)
    {
        if (uses.size() > 2)
        {
            failure = FormatString("probes %d, %d and %d bound more than two cells", key[0], key[1], key[2]);
            return false;
        }
        if (uses.size() == 2)
        {
            // neighbors[i] is the cell across the face opposite corner i, so each side stores the
            // other under its own corner number.
            data.tetrahedra[static_cast<size_t>(uses[0].first)].neighbors[uses[0].second] = uses[1].first;
            data.tetrahedra[static_cast<size_t>(uses[1].first)].neighbors[uses[1].second] = uses[0].first;
            continue;
        }
        HullFace face;
        face.inner = uses[0].first;
        const int opposite = cells[static_cast<size_t>(face.inner)][static_cast<size_t>(uses[0].second)];
        face.corners = key;
        const Point& v0 = points[static_cast<size_t>(key[0])];
        Point normal = Cross(points[static_cast<size_t>(key[2])] - v0, points[static_cast<size_t>(key[1])] - v0);
        // The key is sorted by index, so its winding is arbitrary. If the normal points towards
        // the cell's fourth corner, swapping two corners and negating the normal turns both
        // outwards together.
        if (Dot(normal, points[static_cast<size_t>(opposite)] - v0) > 0.0)
        {
            std::swap(face.corners[1], face.corners[2]);
            normal = normal * -1.0;
        }
        face.outward = normal * (1.0 / std::sqrt(Dot(normal, normal)));
        // The outer cell does not exist yet; this is the index it will get. With 10 inner cells
        // and 3 faces gathered so far it is 13, so the face must be pushed after this line.
        data.tetrahedra[static_cast<size_t>(face.inner)].neighbors[uses[0].second] =
            static_cast<int32_t>(cells.size() + hull.size());
        hull.push_back(face);
    }

    std::vector<Point> rays(points.size());
    // Unit normals are summed, so each hull triangle at a probe weighs the same whatever its area.
    for (const HullFace& face : hull)
        for (int corner : face.corners)
            rays[static_cast<size_t>(corner)] = rays[static_cast<size_t>(corner)] + face.outward;
    data.hullRays.assign(points.size(), Vector3f(0.0f, 0.0f, 0.0f));
    for (size_t p = 0; p < points.size(); ++p)
    {
        const double length = std::sqrt(Dot(rays[p], rays[p]));
        // A probe inside the hull touches no hull face; its sum is zero and it keeps the zero ray.
        if (length > 0.0)
        {
            rays[p] = rays[p] * (1.0 / length);
            data.hullRays[p] = ToVector(rays[p]);
        }
    }

    // Maps each hull edge, lower index first, to the faces beside it and the corner opposite the
    // edge in each.
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> edges;
    for (size_t f = 0; f < hull.size(); ++f)
        for (int i = 0; i < 3; ++i)
        {
            const int a = hull[f].corners[static_cast<size_t>((i + 1) % 3)];
            const int b = hull[f].corners[static_cast<size_t>((i + 2) % 3)];
            edges[{std::min(a, b), std::max(a, b)}].emplace_back(static_cast<int>(f), i);
        }
    for (size_t f = 0; f < hull.size(); ++f)
    {
        Tetrahedron outer;
        Point v[3];
        Point r[3];
        for (int i = 0; i < 3; ++i)
        {
            const int corner = hull[f].corners[static_cast<size_t>(i)];
            outer.indices[i] = corner;
            v[i] = points[static_cast<size_t>(corner)];
            r[i] = rays[static_cast<size_t>(corner)];
            const int a = hull[f].corners[static_cast<size_t>((i + 1) % 3)];
            const int b = hull[f].corners[static_cast<size_t>((i + 2) % 3)];
            const auto& shared = edges.at({std::min(a, b), std::max(a, b)});
            // A closed hull has two faces at each edge. With any other count there is no single
            // neighbour to store.
            if (shared.size() != 2)
            {
                failure = FormatString("the hull edge of probes %d and %d borders %d faces", a, b,
                                       static_cast<int>(shared.size()));
                return false;
            }
            const int other = shared[0].first == static_cast<int>(f) ? shared[1].first : shared[0].first;
            outer.neighbors[i] = static_cast<int32_t>(cells.size()) + other;
        }
        // Slots 0 to 2 lead across the hull's edges to other outer cells; slot 3 leads back
        // inside.
        outer.neighbors[3] = hull[f].inner;
        SetOuterCell(v, r, outer);
        data.tetrahedra.push_back(outer);
    }
    return true;
}
}  // namespace

// `positions` must not refer to data.positions, because data is reset before they are copied. On
// false the tetrahedra and hull rays are empty, while the positions remain.
bool TetrahedralizeLightProbes(const std::vector<Vector3f>& positions, LightProbeData& data, std::string& failure)
{
    data = LightProbeData{};
    data.positions = positions;
    if (positions.size() < 4)
    {
        failure = "light probes need at least four positions";
        return false;
    }
    std::vector<Point> points;
    Point low = ToPoint(positions[0]);
    Point high = low;
    for (const Vector3f& position : positions)
    {
        if (!IsFinite(position))
        {
            failure = "a light probe position is not finite";
            return false;
        }
        const Point p = ToPoint(position);
        points.push_back(p);
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const Point extent = high - low;
    const double size = std::max({extent.x, extent.y, extent.z});
    if (!(size > 0.0))
    {
        failure = "the light probes all stand at one place";
        return false;
    }
    for (size_t a = 0; a < points.size(); ++a)
        for (size_t b = a + 1; b < points.size(); ++b)
        {
            const Point d = points[a] - points[b];
            // The limit is ten moves' length, squared. Two probes can approach each other by at
            // most 2 * sqrt(3), about 3.5 moves, so those that pass here stay apart once moved.
            if (Dot(d, d) <= size * size * kJitter * kJitter * 100.0)
            {
                failure =
                    FormatString("light probes %d and %d stand at one place", static_cast<int>(a), static_cast<int>(b));
                return false;
            }
        }
    std::vector<Point> jittered = points;
    for (size_t p = 0; p < jittered.size(); ++p)
    {
        // Three seeds per probe, one for each axis: probe 2 uses 6, 7 and 8, and none is shared
        // with another probe.
        const uint32_t seed = static_cast<uint32_t>(p) * 3u;
        jittered[p] =
            jittered[p] + Point{JitterOffset(seed), JitterOffset(seed + 1), JitterOffset(seed + 2)} * (size * kJitter);
    }
    Delaunay delaunay(jittered);
    if (!delaunay.Build((low + high) * 0.5, size))
    {
        failure = "the light probes' cells cannot be built";
        return false;
    }
    std::vector<std::array<int, 4>> cells = delaunay.Cells();
    if (cells.empty())
    {
        failure = "the light probes all lie in one plane";
        return false;
    }
    const double groupVolume = size * size * size;
    // Probes in one plane still get thin cells from their moved copies. All of these are flat at
    // the real positions, so they fall away from the hull one by one until none is left.
    DropFlatHullCells(points, groupVolume, cells);
    if (cells.empty())
    {
        failure = "the light probes all lie in one plane";
        return false;
    }
    if (BuildCells(points, jittered, groupVolume, cells, data, failure))
        return true;
    data.tetrahedra.clear();
    data.hullRays.clear();
    return false;
}
