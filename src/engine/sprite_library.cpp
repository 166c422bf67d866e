/*
 * Turns sprite descriptions in JSON into triangle meshes and keeps them by name and id. LoadFolder
 * passes each file through LoadFile to LoadText, where a SpriteReader checks the JSON and calls a
 * tessellator for each shape, all appending to one new Sprite. LoadText then derives packed
 * colours, radius and bounds, and only after that touches the library, so input that throws leaves
 * the stored sprites as they were. Ids are positions in byId_ plus one, and a reloaded name keeps
 * its id.
 */
#include "engine/sprite_library.h"
#include "engine/json_text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/schema.h"

namespace engine {

namespace {

// Twice the signed area of triangle o, a, b: positive when they run counter-clockwise with y up,
// zero when they lie on one line.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for a counter-clockwise outline. It adds up in double because large terms
// of opposite sign can cancel.
float SignedArea(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += double(u.x) * double(v.y) - double(v.x) * double(u.y);
    }
    return float(a * 0.5);
}

// Proper or touching intersection of segments ab and cd.
bool SegmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // Only a box test, so it proves that q is on the segment only once the cross product has shown
    // the three points to be in line.
    auto onSegment = [](Vec2 p, Vec2 q, Vec2 r) {
        return std::min(p.x, r.x) <= q.x && q.x <= std::max(p.x, r.x) && std::min(p.y, r.y) <= q.y &&
               q.y <= std::max(p.y, r.y);
    };
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    // Each segment's ends lie strictly on opposite sides of the other. An end exactly on the other
    // line gives a zero and falls to the checks below.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    if (d1 == 0 && onSegment(c, a, d)) return true;
    if (d2 == 0 && onSegment(c, b, d)) return true;
    if (d3 == 0 && onSegment(a, c, b)) return true;
    if (d4 == 0 && onSegment(a, d, b)) return true;
    return false;
}

// Compares each pair of edges that are not neighbours, so the work grows with the square of the
// corner count. Touching counts as crossing, so an outline that meets itself at a single point is
// refused too. A triangle has only neighbouring edges and always passes.
bool IsSimple(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner; that is no crossing.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsIntersect(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    }
    return true;
}

// Needs a, b, c counter-clockwise. Points on the border count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Leaves the vertex's packed colour at its default; LoadText fills it in once the whole mesh is
// built.
uint32_t AddVertex(Sprite& s, Vec2 p, Color c) {
    s.vertices.push_back({p, c});
    return uint32_t(s.vertices.size() - 1);
}

void AddTri(Sprite& s, uint32_t a, uint32_t b, uint32_t c) {
    s.indices.push_back(a);
    s.indices.push_back(b);
    s.indices.push_back(c);
}

// The corners must follow one another round the quad, since it is split along the diagonal from a
// to c.
void AddQuad(Sprite& s, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
    uint32_t i = AddVertex(s, a, color);
    AddVertex(s, b, color);
    AddVertex(s, c, color);
    AddVertex(s, d, color);
    AddTri(s, i, i + 1, i + 2);
    AddTri(s, i, i + 2, i + 3);
}

}  // namespace

// Works on a cleaned copy of the outline and writes to out only after the last possible failure,
// which is what keeps a refused polygon from leaving half a mesh behind.
bool TessellatePolygon(const std::vector<Vec2>& input, Color color, Sprite& out) {
    std::vector<Vec2> p;
    p.reserve(input.size());
    // Repeated neighbouring points would make edges of no length, and a last point equal to the
    // first is just the outline closed by hand. Both go before the corners are counted.
    for (const Vec2& v : input)
        if (p.empty() || !(p.back() == v)) p.push_back(v);
    while (p.size() > 1 && p.front() == p.back()) p.pop_back();
    if (p.size() < 3) return false;
    float area = SignedArea(p);
    if (!(std::fabs(area) > 0)) return false;
    if (!IsSimple(p)) return false;
    // The ear test reads a positive turn as a convex corner, which holds only for a
    // counter-clockwise outline.
    if (area < 0) std::reverse(p.begin(), p.end());

    // idx holds the corners still in the outline, as indices into p; each ear cut off removes one,
    // until three are left.
    std::vector<uint32_t> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i) idx[i] = uint32_t(i);
    std::vector<uint32_t> tris;
    size_t guard = 0;
    size_t i = 0;
    while (idx.size() > 3) {
        size_t n = idx.size();
        size_t ip = (i + n - 1) % n, in = (i + 1) % n;
        Vec2 a = p[idx[ip]], b = p[idx[i]], c = p[idx[in]];
        float turn = Cross(a, b, c);
        bool ear = false;
        if (turn == 0) {
            // A straight corner adds no area: drop it.
            idx.erase(idx.begin() + long(i));
            guard = 0;
            if (i >= idx.size()) i = 0;
            continue;
        }
        if (turn > 0) {
            ear = true;
            for (size_t k = 0; k < n && ear; ++k) {
                if (k == ip || k == i || k == in) continue;
                Vec2 q = p[idx[k]];
                // InTriangle accepts the border, so a point at the same position as a corner of
                // the ear would otherwise block it.
                if (q == a || q == b || q == c) continue;
                if (InTriangle(q, a, b, c)) ear = false;
            }
        }
        if (ear) {
            tris.push_back(idx[ip]);
            tris.push_back(idx[i]);
            tris.push_back(idx[in]);
            // Removing the tip moves the next corner into slot i, so i stays put unless it ran off
            // the end.
            idx.erase(idx.begin() + long(i));
            guard = 0;
            if (i >= idx.size()) i = 0;
        } else {
            i = (i + 1) % n;
            // guard counts the corners tried since the outline last shrank. Once a full round
            // finds no ear, rounding has left nothing to cut, and giving up prevents an endless
            // loop.
            if (++guard > n) return false;
        }
    }
    // The last three corners may lie on one line, in which case they add no triangle.
    if (Cross(p[idx[0]], p[idx[1]], p[idx[2]]) != 0) tris.insert(tris.end(), idx.begin(), idx.end());

    // The triangles index p from 0, so they are shifted past the vertices that earlier shapes put
    // in the mesh.
    auto base = uint32_t(out.vertices.size());
    for (const Vec2& v : p) out.vertices.push_back({v, color});
    for (uint32_t t : tris) out.indices.push_back(base + t);
    return true;
}

int CircleSegments(float radius) {
    // Keep the gap between the true edge and each chord under about half a
    // pixel at the game's usual zoom (roughly 190 pixels a world unit).
    constexpr float kTolerance = 0.002f;
    // At or below the tolerance the formula is of no use: under half of it, acos would get a value
    // below -1 and return NaN.
    if (!(radius > kTolerance)) return 12;
    // A chord spanning twice this angle strays from the arc by exactly the tolerance, so pi / step
    // chords go round. For radius 0.5, step is about 0.0895, giving 35.1 and so 36 segments. Above
    // a radius of about 1.66 the cap of 64 takes over and the gap grows past the tolerance.
    float step = std::acos(1.0f - kTolerance / radius);
    int n = int(std::ceil(kPi / step));
    return std::clamp(n, 12, 64);
}

void TessellateCircle(Vec2 center, float radius, Color color, Sprite& out) {
    int n = CircleSegments(radius);
    uint32_t c = AddVertex(out, center, color);
    for (int k = 0; k < n; ++k) {
        float a = 2 * kPi * float(k) / float(n);
        AddVertex(out, {center.x + radius * std::cos(a), center.y + radius * std::sin(a)}, color);
    }
    // The centre is vertex c and the rim follows it. The modulo joins the last rim vertex to the
    // first instead of reading past the rim.
    for (int k = 0; k < n; ++k) AddTri(out, c, c + 1 + uint32_t(k), c + 1 + uint32_t((k + 1) % n));
}

void TessellateRing(Vec2 center, float radius, float width, Color color, Sprite& out) {
    // The width straddles the radius: 0.5 wide at radius 0.2 would reach from -0.05 to 0.45. The
    // inner edge is held at 0, so such a ring becomes a filled disc.
    float outer = radius + width * 0.5f, inner = std::max(0.0f, radius - width * 0.5f);
    int n = CircleSegments(outer);
    auto base = uint32_t(out.vertices.size());
    // Outer and inner vertices alternate, so step k owns base + 2k and base + 2k + 1, which the
    // index loop below counts on.
    for (int k = 0; k < n; ++k) {
        float a = 2 * kPi * float(k) / float(n);
        float cs = std::cos(a), sn = std::sin(a);
        AddVertex(out, {center.x + outer * cs, center.y + outer * sn}, color);
        AddVertex(out, {center.x + inner * cs, center.y + inner * sn}, color);
    }
    for (int k = 0; k < n; ++k) {
        uint32_t o0 = base + uint32_t(2 * k), i0 = o0 + 1;
        uint32_t o1 = base + uint32_t(2 * ((k + 1) % n)), i1 = o1 + 1;
        AddTri(out, o0, o1, i1);
        AddTri(out, o0, i1, i0);
    }
}

// Points that are all equal leave fewer than two after cleaning, and the stroke then adds nothing
// without reporting an error.
void TessellateStroke(const std::vector<Vec2>& points, float width, bool closed, Color color, Sprite& out) {
    std::vector<Vec2> p;
    for (const Vec2& v : points)
        if (p.empty() || !(p.back() == v)) p.push_back(v);
    if (closed)
        while (p.size() > 1 && p.front() == p.back()) p.pop_back();
    if (p.size() < 2) return;
    float h = width * 0.5f;
    // Closing two points would only draw the same segment twice, so they are treated as open. Four
    // points give four segments closed and three open.
    size_t segments = closed && p.size() > 2 ? p.size() : p.size() - 1;
    // Left-hand normal of segment s, as long as half the width. The repeated points had to go
    // first, because a segment of no length has no direction.
    auto normal = [&](size_t s) {
        Vec2 d = (p[(s + 1) % p.size()] - p[s]).Normalized();
        return Vec2{-d.y * h, d.x * h};
    };
    for (size_t s = 0; s < segments; ++s) {
        Vec2 a = p[s], b = p[(s + 1) % p.size()], n = normal(s);
        AddQuad(out, a + n, a - n, b - n, b + n, color);
    }
    // Bevels fill the notch a corner leaves between two quads.
    size_t joins = closed && p.size() > 2 ? segments : segments - 1;
    // Join j sits on point j + 1, between segments j and j + 1. An open path has one join fewer
    // than segments; a closed one wraps, and its last join falls on point 0.
    for (size_t j = 0; j < joins; ++j) {
        size_t s0 = j, s1 = (j + 1) % segments;
        Vec2 c = p[(j + 1) % p.size()], n0 = normal(s0), n1 = normal(s1);
        uint32_t ic = AddVertex(out, c, color);
        uint32_t a0 = AddVertex(out, c + n0, color), a1 = AddVertex(out, c + n1, color);
        uint32_t b0 = AddVertex(out, c - n0, color), b1 = AddVertex(out, c - n1, color);
        // Both sides get a triangle, so the turn's direction need not be known: one fills the
        // notch, the other falls on the inner side. They wind opposite ways, so a mesh with
        // strokes has no single winding.
        AddTri(out, ic, a0, a1);
        AddTri(out, ic, b1, b0);
    }
}

float MeshArea(const Sprite& s) {
    double a = 0;
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        Vec2 p = s.vertices[s.indices[i]].position, q = s.vertices[s.indices[i + 1]].position,
             r = s.vertices[s.indices[i + 2]].position;
        // The absolute value lets triangles of either winding add up. Overlapping triangles are
        // each counted in full.
        a += std::fabs(double(Cross(p, q, r))) * 0.5;
    }
    return float(a);
}

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Walks the JSON while place_ holds the path to the value being read, so Fail can name the spot
// without each method passing a path along.
class SpriteReader {
public:
    explicit SpriteReader(const std::string& file) : file_(file) {}

    // Joins the path with slashes, as in "/shapes/2/color/0". At the root the path is empty and a
    // lone "/" is shown.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string pointer;
        for (const auto& p : place_) pointer += "/" + p;
        if (pointer.empty()) pointer = "/";
        throw LoadError(file_ + ": " + pointer + ": " + what);
    }

    // Adds a path segment for the length of a scope. The destructor also runs when Fail throws,
    // and copying is barred because a copy would remove a second segment.
    struct Place {
        Place(SpriteReader& r, std::string segment) : r_(r) { r_.place_.push_back(std::move(segment)); }
        ~Place() { r_.place_.pop_back(); }
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;
        SpriteReader& r_;
    };

    Json Parse(std::string_view text) const { return ParseJsonText(text, file_); }

    void Keys(const Json& j, std::initializer_list<std::string_view> allowed) {
        if (!j.is_object()) Fail("expected an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                // The key joins the path first, so the message points at the stray key and not at
                // the object round it.
                Place p(*this, it.key());
                Fail("unknown key " + Quoted(it.key()));
            }
    }

    float Number(const Json& j) {
        if (!j.is_number()) Fail("expected a number");
        auto v = j.get<float>();
        // Catches numbers that are valid in JSON but too large for a float, such as 1e39.
        if (!std::isfinite(v)) Fail("expected a finite number");
        return v;
    }
    float Positive(const Json& j) {
        float v = Number(j);
        if (!(v > 0)) Fail("expected a number above 0");
        return v;
    }
    Vec2 Point(const Json& j) {
        if (!j.is_array() || j.size() != 2) Fail("expected a point [x, y]");
        Vec2 v;
        {
            // The inner block takes "0" off the path before "1" goes on; without it, an error in y
            // would be reported under "/0/1".
            Place p(*this, "0");
            v.x = Number(j[0]);
        }
        Place p(*this, "1");
        v.y = Number(j[1]);
        return v;
    }
    std::vector<Vec2> Points(const Json& j, size_t minimum) {
        if (!j.is_array()) Fail("expected an array of points");
        // Counts the points as written. Repeated ones are dropped only in tessellation, so a
        // polygon that passes here can still be refused there.
        if (j.size() < minimum) Fail("expected at least " + std::to_string(minimum) + " points");
        std::vector<Vec2> out;
        for (size_t i = 0; i < j.size(); ++i) {
            Place p(*this, std::to_string(i));
            out.push_back(Point(j[i]));
        }
        return out;
    }
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    Color ColorValue(const Json& j) {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            // Alpha starts at 1, so the short form of either notation is opaque.
            float ch[4] = {1, 1, 1, 1};
            // Seven characters give three rounds and nine give four. "#FF8000" reads as 1, 128/255
            // (about 0.502), 0, with alpha left at 1.
            for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
                int hi = Hex(s[1 + 2 * k]), lo = Hex(s[2 + 2 * k]);
                if (hi < 0 || lo < 0) Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                ch[k] = float(hi * 16 + lo) / 255.0f;
            }
            return {ch[0], ch[1], ch[2], ch[3]};
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float ch[4] = {1, 1, 1, 1};
            for (size_t k = 0; k < j.size(); ++k) {
                Place p(*this, std::to_string(k));
                ch[k] = Number(j[k]);
                if (ch[k] < 0 || ch[k] > 1) Fail("expected a colour channel between 0 and 1");
            }
            return {ch[0], ch[1], ch[2], ch[3]};
        }
        // Fail never returns, which is why no value follows it.
        Fail("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
    }

    void Shape(const Json& j, Sprite& s) {
        if (!j.is_object()) Fail("expected a shape object");
        Color color{1, 1, 1, 1};
        if (auto it = j.find("color"); it != j.end()) {
            Place p(*this, "color");
            color = ColorValue(*it);
        }
        // Counting the kinds refuses a shape with none as well as one with two, so the branches
        // below need no order of preference.
        int kinds = int(j.contains("polygon")) + int(j.contains("circle")) + int(j.contains("stroke"));
        if (kinds != 1) Fail("expected exactly one of \"polygon\", \"circle\" or \"stroke\"");
        if (j.contains("polygon")) {
            // Allowed keys are checked per kind, so a "width" on a polygon or "closed" on a circle
            // is an error instead of being ignored.
            Keys(j, {"polygon", "color"});
            Place p(*this, "polygon");
            std::vector<Vec2> pts = Points(j["polygon"], 3);
            // The "polygon" place is still open here, so a refused outline is reported at that
            // key.
            if (!TessellatePolygon(pts, color, s)) Fail("the polygon is degenerate or crosses itself");
        } else if (j.contains("circle")) {
            Keys(j, {"circle", "radius", "width", "color"});
            Vec2 c;
            {
                Place p(*this, "circle");
                c = Point(j["circle"]);
            }
            if (!j.contains("radius")) Fail("missing \"radius\"");
            float r;
            {
                Place p(*this, "radius");
                r = Positive(j["radius"]);
            }
            // The presence of "width" alone decides between a ring and a filled disc.
            if (j.contains("width")) {
                Place p(*this, "width");
                float w = Positive(j["width"]);
                TessellateRing(c, r, w, color, s);
            } else {
                TessellateCircle(c, r, color, s);
            }
        } else {
            Keys(j, {"stroke", "width", "closed", "color"});
            if (!j.contains("width")) Fail("missing \"width\"");
            float w;
            {
                Place p(*this, "width");
                w = Positive(j["width"]);
            }
            bool closed = false;
            if (auto it = j.find("closed"); it != j.end()) {
                Place p(*this, "closed");
                if (!it->is_boolean()) Fail("expected true or false");
                closed = it->get<bool>();
            }
            Place p(*this, "stroke");
            TessellateStroke(Points(j["stroke"], 2), w, closed, color, s);
        }
    }

    // "size" may be absent and then stays 1 by 1; "shapes" is required, though an empty array is
    // accepted and gives an empty mesh.
    void Read(const Json& root, Sprite& s) {
        Keys(root, {"size", "shapes"});
        if (auto it = root.find("size"); it != root.end()) {
            Place p(*this, "size");
            s.size = Point(*it);
            if (!(s.size.x > 0) || !(s.size.y > 0)) Fail("expected a size above 0 in both directions");
        }
        auto it = root.find("shapes");
        if (it == root.end()) Fail("missing \"shapes\"");
        Place p(*this, "shapes");
        if (!it->is_array()) Fail("expected an array of shapes");
        for (size_t i = 0; i < it->size(); ++i) {
            Place q(*this, std::to_string(i));
            // Shapes append to the mesh in file order, and this is what puts later ones on top
            // when the triangles are painted in sequence.
            Shape((*it)[i], s);
        }
    }

private:
    // Held by reference, so the string given to the constructor must outlive the reader.
    const std::string& file_;
    std::vector<std::string> place_;
};

}  // namespace

// The returned reference holds until the same name is loaded again, which destroys the old Sprite.
const Sprite& SpriteLibrary::LoadText(std::string_view name, std::string_view text, const std::string& fileName) {
    SpriteReader reader(fileName);
    Json root = reader.Parse(text);
    auto sprite = std::make_unique<Sprite>();
    sprite->name = std::string(name);
    reader.Read(root, *sprite);
    for (size_t i = 0; i < sprite->vertices.size(); ++i) {
        SpriteVertex& v = sprite->vertices[i];
        v.packed = PackColor(v.color);
        sprite->radius = std::max(sprite->radius, v.position.Magnitude());
        // The box starts at the first vertex. Starting from the default zeros would stretch it to
        // the pivot even for a sprite drawn wholly to one side. A mesh with no vertices keeps a
        // zero box and radius.
        if (i == 0) sprite->boundsMin = sprite->boundsMax = v.position;
        sprite->boundsMin = {std::min(sprite->boundsMin.x, v.position.x), std::min(sprite->boundsMin.y, v.position.y)};
        sprite->boundsMax = {std::max(sprite->boundsMax.x, v.position.x), std::max(sprite->boundsMax.y, v.position.y)};
    }

    ++generation_;
    if (auto it = ids_.find(name); it != ids_.end()) {
        // Reusing the id keeps ids stored elsewhere valid and pointing at the new mesh.
        sprite->id = it->second;
        byId_[it->second - 1] = std::move(sprite);
        return *byId_[it->second - 1];
    }
    // The first sprite gets id 1 and sits at index 0, leaving 0 free to mean none. Sprites are
    // held through unique_ptr, so growth of the vector does not move them.
    sprite->id = uint32_t(byId_.size() + 1);
    ids_.emplace(std::string(name), sprite->id);
    byId_.push_back(std::move(sprite));
    return *byId_.back();
}

const Sprite& SpriteLibrary::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file.string() + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    // The stem becomes the name: "ship.json" loads as "ship". The full path is used only in
    // messages.
    return LoadText(file.stem().string(), ss.str(), file.string());
}

int SpriteLibrary::LoadFolder(const std::filesystem::path& assetsDir) {
    std::filesystem::path dir = assetsDir / "sprites";
    std::error_code ec;
    // A missing folder counts as no sprites and is not logged.
    if (!std::filesystem::is_directory(dir, ec)) return 0;
    std::vector<std::filesystem::path> files;
    // Stepping with an error code: the throwing increment would abort the
    // game on a folder that turns unreadable half-way.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified. Sorting makes the ids given to new names the same on each
    // run with the same files.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& f : files) {
        // Each file has its own try, so a LoadError ends only that file. Exceptions of other types
        // still leave the loop.
        try {
            LoadFile(f);
            ++loaded;
        } catch (const LoadError& e) {
            Log::Error(e.what());
        }
    }
    return loaded;
}

// The map's transparent comparison looks up a string_view without building a string. As with
// LoadText, the pointer is good only until that name is loaded again.
const Sprite* SpriteLibrary::Find(std::string_view name) const {
    auto it = ids_.find(name);
    return it == ids_.end() ? nullptr : byId_[it->second - 1].get();
}

}  // namespace engine
