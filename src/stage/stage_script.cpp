/*
 * Turns the text of a stage script into wave records, or into one error message that names the
 * script and the line. A Parser notes where each line starts, cuts the text at ';' and fills one
 * InfoWave per record, with a RecordSource beside it that remembers where the record's parts
 * stood. Only when the whole text is read does Check run, because the boss wave is the last record
 * and is exempt from the wave checks. A failure at any depth throws a ParseError, which Run alone
 * catches and turns into the message. Positions travel as byte offsets, worked out from views into
 * the caller's text, so that text must stay alive and unmoved during the parse.
 */
#include "stage/stage_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace game {

namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";

// The result is a view into the same buffer, so OffsetOf still works on it. Blank input gives a
// view with no buffer behind it, which must not reach OffsetOf.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// Length as the script's authors count it: in UTF-16 units, so a piece of
// one accented letter is as short as a piece of one plain letter.
size_t TextLength(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) {
        // UTF-8 continuation bytes (10xxxxxx) add nothing, so each character counts once, at its
        // lead byte. A lead byte of 0xF0 or more starts a four-byte character, which takes two
        // UTF-16 units, hence the second increment: the bytes C3 A9 count 1, F0 9F 98 80 count 2.
        if ((c & 0xC0) != 0x80) ++n;
        if (c >= 0xF0) ++n;
    }
    return n;
}

// substr clamps to the length of s, so a line shorter than the prefix compares unequal instead of
// reading past its end.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Keeps empty pieces: "a,,b" is three pieces, "" is one.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    // The pieces are views into s, so the string behind s must outlive them; callers keep it in a
    // named variable for that reason.
    std::vector<std::string_view> out;
    size_t begin = 0;
    for (;;) {
        const size_t at = s.find(sep, begin);
        if (at == std::string_view::npos) {
            out.push_back(s.substr(begin));
            return out;
        }
        out.push_back(s.substr(begin, at - begin));
        // This may equal s.size(), which find and substr both accept, so a trailing separator
        // yields a last empty piece: "a," gives "a" and "".
        begin = at + 1;
    }
}

// Drops every occurrence of what, not just a leading one, in a single pass that does not rescan
// the joined text. what must not be empty: find would then match at begin each time and the loop
// would never advance.
std::string RemoveAll(std::string_view s, std::string_view what) {
    std::string out;
    out.reserve(s.size());
    size_t begin = 0;
    for (;;) {
        const size_t at = s.find(what, begin);
        if (at == std::string_view::npos) {
            out.append(s.substr(begin));
            return out;
        }
        out.append(s.substr(begin, at - begin));
        begin = at + what.size();
    }
}

std::string RemoveChar(std::string_view s, char c) {
    std::string out;
    out.reserve(s.size());
    for (char x : s)
        if (x != c) out.push_back(x);
    return out;
}

// Quoted for a message: short, and readable in a log whatever the bytes are.
std::string Quote(std::string_view s) {
    constexpr size_t kMax = 40;
    std::string out = "\"";
    // The limit counts bytes of s, not of the output, where an escaped byte takes four characters
    // such as \x0A.
    for (size_t i = 0; i < s.size() && i < kMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    if (s.size() > kMax) out += "...";
    out += '"';
    return out;
}

// Decimal with an optional sign, blanks around allowed, nothing else: the
// same on every device, whatever the locale.
bool ReadInt(std::string_view s, int32_t& out) {
    s = Trim(s);
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        // from_chars takes a leading '-' but no '+', so the plus is stripped by hand. Without this
        // test "+-5" would then be read as -5.
        if (!s.empty() && s[0] == '-') return false;
    }
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both halves matter: ec catches values outside 32 bits, and the end test catches trailing
    // text, since from_chars reads "12a" as 12 and stops at the 'a'.
    return ec == std::errc() && end == s.data() + s.size();
}

// Decimal with '.' as the point and an optional exponent; no "inf", "nan"
// or hexadecimal, and nothing that does not fit a float.
bool ReadFloat(std::string_view s, float& out) {
    s = Trim(s);
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s[0] == '-') return false;
    }
    const size_t lead = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (s.size() <= lead) return false;
    const char c = s[lead];
    // from_chars would accept "inf" and "nan", so the first character after the sign must be a
    // digit or the point. "0x1A" passes here but is parsed as 0 up to the 'x', and then fails the
    // end test below.
    if (c != '.' && (c < '0' || c > '9')) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// In the order of an entry's fields, so the index used for a value in Group is also the index of
// its name in messages.
constexpr const char* kEntryFields[] = {"Type", "Health", "dx", "dy", "Delay", "Speed", "Arrow"};
constexpr int32_t kBonusKinds = 6;  // BulletKind::Bullet1 .. BulletKind::None

// offset is a byte position in the whole script; it becomes a line number only when Run builds the
// message.
struct ParseError {
    size_t offset;
    std::string what;
};

// Where a record's entries came from, for the checks that need the whole
// script (the boss wave is only known at the end).
struct RecordSource {
    // A byte offset into the script, like bonusLine, pathLine and Entry::line, and not a line
    // number.
    size_t firstLine = 0;
    // The last "bonus=" and "path=" lines, when the record has them.
    std::optional<size_t> bonusLine;
    std::optional<size_t> pathLine;
    struct Entry {
        size_t line;
        // Counts from 1 within one group line and starts again on the next, so it is only
        // meaningful together with line.
        int32_t ordinal;
    };
    // Flat over all groups, in the order they were read. The checks walk wave.Groups in the same
    // order with a running index k, so entries[k] belongs to the enemy in hand; reordering either
    // side would blame the wrong entry.
    std::vector<Entry> entries;
};

// Good for one Run, which moves the waves out. sources_[i] describes waves_[i], so the two must be
// extended together.
class Parser {
public:
    Parser(std::string_view text, std::string_view name, const StageScript::Limits& limits)
        : text_(text), name_(name), limits_(limits) {
        lineStarts_.push_back(0);
        for (size_t i = 0; i < text.size(); ++i) {
            // Steps onto the '\n' of a "\r\n" pair so that it counts as one break: in "a\r\nb" the
            // second line starts at offset 3. A lone '\r' or '\n' is a break too.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (text[i] == '\r' || text[i] == '\n') lineStarts_.push_back(i + 1);
        }
    }

    StageScript::Result Run() {
        StageScript::Result result;
        try {
            ReadPieces();
            Check();
            // The result is filled only after both steps have passed, so a throw leaves it without
            // waves and with idBoss at its default of -1.
            result.waves = std::move(waves_);
            result.idBoss = idBoss_;
        } catch (const ParseError& e) {
            result.error = name_;
            result.error += " line ";
            result.error += std::to_string(LineOf(e.offset));
            result.error += ": ";
            result.error += e.what;
        }
        return result;
    }

private:
    size_t LineOf(size_t offset) const {
        // The number of line starts at or before offset is the line number counted from 1. With
        // starts 0 and 3, offset 2 gives 1 and offset 3 gives 2.
        return static_cast<size_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
                                   lineStarts_.begin());
    }
    // part must be a view into text_ itself. Values made by RemoveAll are copies, which is why the
    // readers pass the original line along with the value.
    size_t OffsetOf(std::string_view part) const { return static_cast<size_t>(part.data() - text_.data()); }

    [[noreturn]] void Fail(std::string_view line, std::string what) const {
        throw ParseError{OffsetOf(line), std::move(what)};
    }

    int32_t Int(std::string_view line, std::string_view value, const std::string& what) const {
        int32_t v = 0;
        if (!ReadInt(value, v)) Fail(line, what + " is not an integer: " + Quote(value));
        return v;
    }
    float Float(std::string_view line, std::string_view value, const std::string& what) const {
        float v = 0;
        if (!ReadFloat(value, v)) Fail(line, what + " is not a number: " + Quote(value));
        return v;
    }

    void ReadPieces() {
        size_t begin = 0;
        for (;;) {
            const size_t at = text_.find(';', begin);
            const std::string_view piece =
                text_.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin);
            ReadPiece(piece);
            // The text after the last ';' has been read by now, so a final record needs no ';' to
            // count.
            if (at == std::string_view::npos) break;
            begin = at + 1;
        }
    }

    void ReadPiece(std::string_view piece) {
        if (TextLength(piece) < 2) return;
        const std::string_view trimmed = Trim(piece);
        // Only a piece that makes a record forgets the boss, so the line
        // break after a script's last ';' cannot drop it.
        if (TextLength(trimmed) < 4) return;
        // Each new record starts with no boss, so only a boss= in the last record survives:
        // "boss=2" in the first of two records has no effect.
        idBoss_ = -1;
        bossLine_ = {};

        InfoWave wave;
        RecordSource source;
        source.firstLine = OffsetOf(trimmed);
        size_t begin = 0;
        while (begin < trimmed.size()) {
            const size_t end = trimmed.find_first_of("\r\n", begin);
            const size_t stop = end == std::string_view::npos ? trimmed.size() : end;
            // Empty lines are skipped, including the empty stretch between '\r' and '\n'.
            if (stop > begin) ReadLine(trimmed.substr(begin, stop - begin), wave, source);
            begin = stop + 1;
        }
        waves_.push_back(std::move(wave));
        sources_.push_back(std::move(source));
    }

    // Keys are matched at the raw start of the line, so an indented key line matches nothing and
    // is passed over like an unknown key, while a group line may be indented. A repeated key
    // replaces the earlier value; group lines add up.
    void ReadLine(std::string_view line, InfoWave& wave, RecordSource& source) {
        auto value = [&](std::string_view key) { return std::string(Trim(RemoveAll(line, key))); };

        // Records are cut at ';' before lines are looked at, so a ';' inside a '#' line still ends
        // the record.
        if (StartsWith(line, "#")) return;
        if (StartsWith(line, "distance=")) {
            wave.Distance = Float(line, value("distance="), "distance=");
        } else if (StartsWith(line, "thienthach=")) {
            wave.Meteor = Int(line, value("thienthach="), "thienthach=");
        } else if (StartsWith(line, "boss=")) {
            idBoss_ = Int(line, value("boss="), "boss=");
            bossLine_ = line;
        } else if (StartsWith(line, "tile=")) {
            wave.Title = value("tile=");
        } else if (StartsWith(line, "safe=")) {
            wave.Safe = Points(line, "safe=");
        } else if (StartsWith(line, "unsafe=")) {
            wave.Unsafe = Points(line, "unsafe=");
        } else if (StartsWith(line, "bonus=")) {
            wave.Bonus = Bonus(line, value("bonus="));
            source.bonusLine = OffsetOf(line);
        } else if (StartsWith(line, "time=")) {
            wave.Time = Float(line, value("time="), "time=");
        } else if (StartsWith(line, "speed=")) {
            wave.Speed = Float(line, value("speed="), "speed=");
        } else if (StartsWith(line, "rotation=")) {
            // The two flags lean opposite ways: rotation= is on only for exactly "true", while
            // loop= is off only for exactly "false".
            wave.Rotation = value("rotation=") == "true";
        } else if (StartsWith(line, "start=")) {
            const std::string v = value("start=");
            const auto parts = Split(v, ',');
            if (parts.size() < 2) Fail(line, "start= needs two numbers: " + Quote(v));
            wave.Start = {Float(line, parts[0], "start= x"), Float(line, parts[1], "start= y")};
        } else if (StartsWith(line, "type=")) {
            wave.Type = Int(line, value("type="), "type=");
        } else if (StartsWith(line, "loop=")) {
            wave.Loop = value("loop=") != "false";
        } else if (StartsWith(line, "path=")) {
            source.pathLine = OffsetOf(line);
            const std::string v = value("path=");
            if (v.find(',') != std::string::npos) {
                wave.Path.clear();
                for (std::string_view name : Split(v, ',')) wave.Path.emplace_back(name);
            } else {
                // A single name still makes two elements, the second empty, which CheckPaths takes
                // as the end of the list. An empty value leaves the first name empty too, and
                // Check then treats the wave as a formation.
                wave.Path = {v, std::string()};
            }
        } else if (StartsWith(Trim(line), "[")) {
            Group(line, wave, source);
        }
    }

    // "[x,y][x,y]...": the key's text must be followed at once by '['.
    std::vector<engine::Vec3> Points(std::string_view line, std::string_view key) const {
        const std::string rest = RemoveAll(line, key);
        const std::string k(key);
        // The remainder is not trimmed, so a blank between the key and '[' fails here.
        if (rest.empty() || rest[0] != '[') Fail(line, k + " point list must start with '[': " + Quote(rest));
        // Without the first '[' and every ']', the remaining '[' serve as separators: "[1,2][3,4]"
        // becomes "1,2[3,4", which splits into "1,2" and "3,4". Group reads its entries the same
        // way.
        const std::string body = RemoveChar(std::string_view(rest).substr(1), ']');
        std::vector<engine::Vec3> points;
        int32_t n = 0;
        for (std::string_view piece : Split(body, '[')) {
            ++n;
            const auto fields = Split(piece, ',');
            const std::string what = k + " point " + std::to_string(n);
            if (fields.size() < 2) Fail(line, what + " needs two numbers: " + Quote(piece));
            points.emplace_back(Float(line, fields[0], what + " x"), Float(line, fields[1], what + " y"), 0.0f);
        }
        return points;
    }

    // The first two numbers are the fewest and the most carriers, and the rest are kinds:
    // "1,2,0,5" means one to two carriers of kind 0 or 5. An empty item, as after a trailing
    // comma, fails as not an integer.
    std::vector<int32_t> Bonus(std::string_view line, const std::string& v) const {
        std::vector<int32_t> bonus;
        int32_t n = 0;
        for (std::string_view piece : Split(v, ',')) {
            ++n;
            bonus.push_back(Int(line, piece, "bonus= item " + std::to_string(n)));
        }
        // The runner reads the carrier counts and draws a kind for each carrier.
        if (bonus.size() < 2) Fail(line, "bonus= needs the fewest and the most carriers: " + Quote(v));
        for (size_t i = 2; i < bonus.size(); ++i)
            if (bonus[i] < 0 || bonus[i] >= kBonusKinds)
                Fail(line, "bonus= kind " + std::to_string(bonus[i]) + " is not a bonus kind (0 to 5)");
        // "0,0" passes because no carrier ever needs a kind; "0,1" fails.
        if (bonus.size() == 2 && bonus[1] > 0) Fail(line, "bonus= allows carriers but names no bonus kind");
        return bonus;
    }

    void Group(std::string_view line, InfoWave& wave, RecordSource& source) const {
        const std::string_view trimmed = Trim(line);
        const std::string body = RemoveChar(trimmed.substr(1), ']');
        std::vector<InfoEnemy> group;
        int32_t n = 0;
        for (std::string_view piece : Split(body, '[')) {
            ++n;
            const std::string what = "entry " + std::to_string(n);
            // An empty pair of brackets is an error rather than skipped, so the ordinals in
            // messages match what is written.
            if (Trim(piece).empty()) Fail(line, what + " is empty");
            const auto f = Split(piece, ',');
            // Fields past the seventh are ignored.
            if (f.size() < 7)
                Fail(line, what + " has " + std::to_string(f.size()) + " fields, needs 7: " + Quote(piece));
            auto field = [&](int i) { return what + " " + kEntryFields[i]; };
            InfoEnemy e;
            // The cast comes before any range check; Check compares the number with the template
            // table once it is known whether this is the boss wave.
            e.Type = static_cast<EnemyType>(Int(line, f[0], field(0)));
            e.Health = Int(line, f[1], field(1));
            e.dx = Int(line, f[2], field(2));
            e.dy = Int(line, f[3], field(3));
            e.Delay = Float(line, f[4], field(4));
            e.Speed = Float(line, f[5], field(5));
            // Any integer other than 1 becomes -1, so 0 does as well.
            e.Arrow = Int(line, f[6], field(6)) == 1 ? 1 : -1;
            // Grows to the largest dx over all group lines of the record. The position checks
            // centre the formation on it, so they can run only after the whole record is read.
            wave.Column = std::max(wave.Column, e.dx);
            group.push_back(e);
            source.entries.push_back({OffsetOf(line), n});
        }
        wave.Count += static_cast<int32_t>(group.size());
        wave.Groups.push_back(std::move(group));
    }

    // Checks that need the whole script: which record is the boss wave, and
    // which table each wave's entries come from.
    void Check() const {
        // A map without a wave would be won the moment it starts.
        if (waves_.empty()) throw ParseError{0, "the script has no wave"};
        for (size_t i = 0; i < waves_.size(); ++i) {
            const InfoWave& wave = waves_[i];
            const RecordSource& source = sources_[i];
            // Only the last record can be the boss wave, and only when it set a boss.
            const bool bossWave = idBoss_ != -1 && i + 1 == waves_.size();
            if (bossWave) continue;  // its entries are never spawned
            if (wave.Count == 0)
                throw ParseError{source.firstLine, "wave " + std::to_string(i + 1) +
                                                       " has no enemy entries (only a boss wave may have none)"};
            CheckBonus(wave, source);
            const bool meteors = wave.Meteor != -1;
            const int32_t limit = meteors ? limits_.meteors : limits_.enemies;
            size_t k = 0;
            for (const auto& group : wave.Groups) {
                for (const InfoEnemy& e : group) {
                    const auto type = static_cast<int32_t>(e.Type);
                    const auto& at = source.entries[k++];
                    // A limit of 5 accepts types 0 to 4; a negative limit turns the test off.
                    if (limit >= 0 && (type < 0 || type >= limit))
                        throw ParseError{at.line, "entry " + std::to_string(at.ordinal) + " Type " +
                                                      std::to_string(type) + " is outside the " +
                                                      std::to_string(limit) +
                                                      (meteors ? " meteor templates" : " enemy templates")};
                }
            }
            // The meteor setting wins over path names, and slots are checked only for waves with
            // neither, as those stand in formation.
            if (meteors)
                CheckMeteors(wave, source);
            else if (!wave.Path.empty() && !wave.Path[0].empty())
                CheckPaths(wave, source);
            else
                CheckSlots(wave, source);
        }
        // bossLine_ is set whenever idBoss_ is not -1, so Fail gets a view into the text here and
        // below.
        if (idBoss_ < -1) Fail(bossLine_, "boss= " + std::to_string(idBoss_) + " is not a boss (-1 for none)");
        if (limits_.bosses >= 0 && idBoss_ >= limits_.bosses)
            Fail(bossLine_, "boss= " + std::to_string(idBoss_) + " is outside the " +
                                std::to_string(limits_.bosses) + " boss templates");
    }

    // A written carrier count is drawn from and then filled with one draw per
    // carrier: more carriers than entries only burns time and memory.
    void CheckBonus(const InfoWave& wave, const RecordSource& source) const {
        // Without a bonus= line the list was not filled by Bonus(), which is what guarantees the
        // two elements read next.
        if (!source.bonusLine) return;
        const int32_t fewest = wave.Bonus[0], most = wave.Bonus[1];
        if (fewest < 0 || most < fewest)
            throw ParseError{*source.bonusLine, "bonus= carriers " + std::to_string(fewest) + " to " +
                                                    std::to_string(most) + " are not a range from 0 up"};
        if (most > wave.Count)
            throw ParseError{*source.bonusLine, "bonus= allows " + std::to_string(most) +
                                                    " carriers but the wave has " + std::to_string(wave.Count) +
                                                    " entries"};
    }

    // Every name an entry may follow must be a shipped waypoint path.
    void CheckPaths(const InfoWave& wave, const RecordSource& source) const {
        if (!limits_.paths) return;
        const size_t line = source.pathLine.value_or(source.firstLine);
        for (size_t n = 0; n < 2 && n < wave.Path.size(); ++n) {
            if (n == 1 && wave.Path[1].empty()) break;
            const std::string name(Trim(wave.Path[n]));
            if (!limits_.paths->Contains(name))
                throw ParseError{line, "path= " + Quote(name) + " is not a waypoint path"};
        }
    }

    std::string Where(float x, float y) const {
        char buf[64];
        std::snprintf(buf, sizeof buf, "x %.2f, y %.2f", double(x), double(y));
        return buf;
    }

    // Formation slots stand where the ship's fire reaches them, whichever way
    // the formation has swayed.
    void CheckSlots(const InfoWave& wave, const RecordSource& source) const {
        const StageScript::Field& f = limits_.field;
        if (!f.check) return;
        size_t k = 0;
        for (const auto& group : wave.Groups) {
            for (const InfoEnemy& e : group) {
                const auto& at = source.entries[k++];
                // Columns spread evenly around the stage: with Column 4, Distance 1 and stage.x 0,
                // dx 0 stands at -2 and dx 4 at 2. Rows count downwards from stage.y.
                const float x = f.stage.x + (float(e.dx) - float(wave.Column) * 0.5f) * wave.Distance;
                const float y = f.stage.y - float(e.dy) * wave.Distance;
                // The leftmost and the rightmost sway must both fit. With a field from -5 to 5,
                // margin 0.5 and sway 1, x may run from -3.5 to 3.5.
                const bool inside = x - f.sway >= f.left + f.margin && x + f.sway <= f.right - f.margin &&
                                    y >= f.bottom + f.margin && y <= f.top - f.margin;
                if (!inside)
                    throw ParseError{at.line, "entry " + std::to_string(at.ordinal) + " slot (column " +
                                                  std::to_string(e.dx) + ", row " + std::to_string(e.dy) +
                                                  ") would stand at " + Where(x, y) +
                                                  ", outside the visible field"};
            }
        }
    }

    // A meteor flies straight from its start until it is low enough to leave:
    // some stretch of that line must cross the visible field.
    void CheckMeteors(const InfoWave& wave, const RecordSource& source) const {
        const StageScript::Field& f = limits_.field;
        if (!f.check) return;
        // The direction has length 1 in each case, so t1 below is a distance in world units.
        // Meteor 1 falls straight down, 2 slants to the left, and other values slant to the right.
        float dx = 0, dy = -1;
        if (wave.Meteor != 1) {
            const float len = std::sqrt(3.6f * 3.6f + 6.4f * 6.4f);
            dx = (wave.Meteor == 2 ? -3.6f : 3.6f) / len;
            dy = -6.4f / len;
        }
        // Slanting meteors start 12 units to the side they come from, so their path leads back
        // towards the field.
        const float shift = wave.Meteor == 1 ? 0.0f : wave.Meteor == 2 ? 12.0f : -12.0f;
        size_t k = 0;
        for (const auto& group : wave.Groups) {
            for (const InfoEnemy& e : group) {
                const auto& at = source.entries[k++];
                // Column / 2 is an integer division, unlike the half used for slots: with Column
                // 5, dx 0 to 5 gives offsets -2 to 3.
                const float x0 = f.meteors.x + float(e.dx - wave.Column / 2) + shift;
                const float y0 = f.meteors.y + wave.Distance * float(e.dy);
                // Still meteors stay where they start; moving ones go until the floor.
                float t1 = 0;
                // Dividing by -dy turns the height to lose into distance along the path: straight
                // down from y 5 to a floor of -7, t1 is 12. At 0 the segment is a single point.
                if (wave.Speed > 0 && y0 > f.meteorFloor) t1 = (y0 - f.meteorFloor) / -dy;
                if (!CrossesField(x0, y0, dx * t1, dy * t1))
                    throw ParseError{at.line, "entry " + std::to_string(at.ordinal) + " meteor from " +
                                                  Where(x0, y0) + " never crosses the visible field"};
            }
        }
    }

    // Does the segment from (x, y) along (ux, uy) touch the visible field?
    bool CrossesField(float x, float y, float ux, float uy) const {
        const StageScript::Field& f = limits_.field;
        float lo = 0, hi = 1;
        auto clip = [&](float p, float q) {
            // Parallel to this side, or not moving at all: there is nothing to divide by, and the
            // start point alone decides.
            if (p == 0) return q >= 0;
            const float r = q / p;
            if (p < 0) lo = std::max(lo, r);
            else hi = std::min(hi, r);
            return lo <= hi;
        };
        return clip(-ux, x - (f.left + f.margin)) && clip(ux, (f.right - f.margin) - x) &&
               clip(-uy, y - (f.bottom + f.margin)) && clip(uy, (f.top - f.margin) - y);
    }

    std::string_view text_;
    std::string_view name_;
    // A copy, but paths inside it is a borrowed pointer that must stay valid until Run returns.
    StageScript::Limits limits_;
    std::vector<size_t> lineStarts_;
    std::vector<InfoWave> waves_;
    std::vector<RecordSource> sources_;
    int32_t idBoss_ = -1;
    std::string_view bossLine_;
};

}  // namespace

StageScript::Result StageScript::Parse(std::string_view text, std::string_view scriptName, const Limits& limits) {
    return Parser(text, scriptName, limits).Run();
}

StageScript::Result StageScript::Parse(std::string_view text, std::string_view scriptName) {
    // Default limits turn off the template, path and position checks. The syntax, missing entries,
    // bonus ranges and a boss below -1 are still checked.
    return Parse(text, scriptName, Limits{});
}

std::string StageScript::ScriptName(int32_t idMap) { return "Maps/Map" + std::to_string(idMap); }

}  // namespace game
