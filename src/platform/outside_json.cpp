/*
 * Parses JSON text under limits on size and nesting, and refuses objects that give a name twice.
 * Parse makes the cheap checks first, then builds the result, then parses again with a callback
 * that only looks for repeated names. The remaining methods turn a failure or a requested
 * reference into a LoadError that carries the document name and the current place.
 */
#include "platform/outside_json.h"

#include <set>

#include "engine/json_text.h"

namespace platform {
namespace {

// Counts bracket depth outside strings, so a megabyte of '[' never reaches
// the parser's stack.
bool NestsTooDeep(std::string_view text, int limit) {
    // Brackets within strings do not count, and an escaped quote does not end a string. With a
    // limit of 2, "[[" passes and the third '[' returns true.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// One object or array that is still open during the second pass; the vector of these runs from the
// root to the innermost.
struct Level {
    bool isObject = false;
    std::set<std::string> keys;
    std::string lastKey;
    size_t count = 0;  // elements begun so far, in an array
};

// Joins the position within each of the first upTo levels. An array's count was raised when its
// current element began, so count - 1 is the zero-based index and cannot wrap for a level that has
// an open child.
std::string PathOf(const std::vector<Level>& levels, size_t upTo) {
    std::string path;
    for (size_t i = 0; i < upTo; ++i) {
        const Level& l = levels[i];
        path += "/" + (l.isObject ? l.lastKey : std::to_string(l.count - 1));
    }
    return path.empty() ? "/" : path;
}

}  // namespace

engine::Json OutsideJson::Parse(std::string_view text, const std::string& name, size_t maximumBytes) {
    if (text.size() > maximumBytes)
        throw engine::LoadError(name + ": " + std::to_string(text.size()) + " bytes is more than the " +
                                std::to_string(maximumBytes) + " allowed");
    if (NestsTooDeep(text, kMaximumDepth))
        throw engine::LoadError(name + ": nested deeper than " + std::to_string(kMaximumDepth) + " levels");
    engine::Json parsed = engine::ParseJsonText(text, name);

    // Second pass for names given twice: the plain parse keeps the last one
    // silently, and a table must not mean two things.
    std::vector<Level> levels;
    // Must run before a new level is pushed, so that the element is counted in the array that
    // holds it.
    auto inArray = [&] {
        if (!levels.empty() && !levels.back().isObject) ++levels.back().count;
    };
    auto check = [&](int, engine::Json::parse_event_t event, engine::Json& value) -> bool {
        using E = engine::Json::parse_event_t;
        switch (event) {
            case E::object_start:
                inArray();
                levels.emplace_back().isObject = true;
                break;
            case E::array_start:
                inArray();
                levels.emplace_back().isObject = false;
                break;
            case E::object_end:
            case E::array_end:
                if (!levels.empty()) levels.pop_back();
                break;
            case E::key: {
                Level& top = levels.back();
                std::string key = value.get<std::string>();
                // The innermost object is left out of the path, as the message names the key
                // itself. For {"a":[{"x":1,"x":2}]} the levels are the root at "a", the array with
                // count 1, and the inner object, which gives "/a/0: 'x' is given twice".
                if (!top.keys.insert(key).second)
                    throw engine::LoadError(name + ": " + PathOf(levels, levels.size() - 1) + ": '" + key +
                                            "' is given twice");
                top.lastKey = std::move(key);
                break;
            }
            case E::value:
                inArray();
                break;
        }
        return true;
    };
    // Run for the callback's exceptions alone; its document is dropped and the first parse is
    // returned.
    const engine::Json checked = engine::Json::parse(text.begin(), text.end(), check);
    (void)checked;
    return parsed;
}

void OutsideJson::Fail(const std::string& what) { throw engine::LoadError(name_ + ": " + place() + ": " + what); }

// Both request methods always throw, so no slot is ever filled in.
void OutsideJson::RequestObject(const engine::Json&, engine::SlotRef*) { Fail("references are not allowed here"); }

void OutsideJson::RequestComponent(const engine::Json&, const engine::ComponentType*, engine::SlotRef*) {
    Fail("references are not allowed here");
}

std::string OutsideJson::place() const {
    std::string p;
    for (const std::string& s : places_) p += "/" + s;
    return p.empty() ? "/" : p;
}

}  // namespace platform
