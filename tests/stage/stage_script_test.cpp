/*
 * Exercises StageScript::Parse, which turns the text of a map into a list of waves and a boss
 * number, or into one error message that names the script and the line. Text and limits go through
 * a shared helper that fixes the script name, and most cases sit in tables of small scripts whose
 * result or message is compared in a loop. The limits decide how strict a parse is: template
 * counts bound the type and boss numbers, and a field and a set of paths add the checks for waves
 * that could never end. The tests share only constants, so they can run in any order.
 */
#include "stage/stage_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using game::EnemyType;
using game::InfoEnemy;
using game::InfoWave;
using game::StageScript;
using engine::Vec2;
using engine::Vec3;

// The error tests expect this name, a space and then "line N: ..." at the start of each message,
// so it must be the name that the helper below hands to the parser.
constexpr const char* kName = "Maps/Map3";

// Default limits are taken when a caller gives none. The three numbers in the braces that callers
// pass are the counts of enemy, meteor and boss templates, in that order.
StageScript::Result Parse(std::string_view text, StageScript::Limits limits = {}) {
    return StageScript::Parse(text, kName, limits);
}

// Two formation waves, a meteor wave and a boss record, written the way the
// shipped maps are (CRLF, a comment, a trailing line break after the last ';').
constexpr const char* kMap =
    "# Map 3: warm-up\r\n"
    "tile=First contact\r\n"
    "type=1\r\n"
    "distance=0.9\r\n"
    "time=1.5\r\n"
    "start=-2.5,4\r\n"
    "bonus=1,2,0,4\r\n"
    "safe=[-1.5,2][1.5,2]\r\n"
    "[0,3,1,0,0.5,2,1][0,3,5,0,0.7,2,0]\r\n"
    "[1,4,2,1,0,2,1]\r\n"
    ";\r\n"
    "tile=Second\r\n"
    "path=left,right\r\n"
    "speed=6\r\n"
    "rotation=true\r\n"
    "loop=true\r\n"
    "[2,5,0,0,0,3,1]\r\n"
    ";\r\n"
    "thienthach=2\r\n"
    "unsafe=[0,1]\r\n"
    "[1,1,3,2,0.25,1,-1]\r\n"
    ";\r\n"
    "tile=Guardian\r\n"
    "boss=1\r\n"
    ";\r\n";

// Covers each key at least once and then looks at every wave for both the values read and the
// defaults left alone. With two boss templates the valid numbers are 0 and 1, so boss=1 is the
// highest that passes.
TEST(StageScript, ReadsEveryFieldOfARealisticMap) {
    const auto r = Parse(kMap, {13, 3, 2});
    // Both asserts stop the test here, because the lines below index r.waves and a failed parse
    // leaves it empty.
    ASSERT_TRUE(r.ok()) << r.error;
    // Four records end in ';' and the line break after the last one is no fifth record. If it
    // were, the boss would also be lost, since each new record resets it.
    ASSERT_EQ(r.waves.size(), 4u);
    EXPECT_EQ(r.idBoss, 1);

    const InfoWave& w1 = r.waves[0];
    // The lines end in CRLF, so this also shows that no '\r' stays at the end of a value.
    EXPECT_EQ(w1.Title, "First contact");
    EXPECT_EQ(w1.Type, 1);
    EXPECT_EQ(w1.Distance, 0.9f);
    EXPECT_EQ(w1.Time, 1.5f);
    EXPECT_EQ(w1.Start, Vec2(-2.5f, 4));
    EXPECT_EQ(w1.Bonus, (std::vector<int32_t>{1, 2, 0, 4}));
    // Points are written with two numbers and stored as Vec3 with z set to 0.
    EXPECT_EQ(w1.Safe, (std::vector<Vec3>{{-1.5f, 2, 0}, {1.5f, 2, 0}}));
    EXPECT_TRUE(w1.Unsafe.empty());
    // Without a thienthach= line the value is -1, which marks a formation wave whose types are
    // checked against the enemy templates and not the meteor ones.
    EXPECT_EQ(w1.Meteor, -1);
    // A wave without a path= line still has two path slots, both empty, so code that reads the
    // first two needs no size check.
    EXPECT_EQ(w1.Path, (std::vector<std::string>{"", ""}));
    ASSERT_EQ(w1.Groups.size(), 2u);
    // The entry fields are type, then a whole number, column, row, delay, another number and
    // arrow. The arrow of the second entry is written as 0 and stored as -1, because anything
    // other than 1 becomes -1.
    EXPECT_EQ(w1.Groups[0], (std::vector<InfoEnemy>{{EnemyType::Enemy1, 3, 1, 0, 0.5f, 2, 1},
                                                   {EnemyType::Enemy1, 3, 5, 0, 0.7f, 2, -1}}));
    EXPECT_EQ(w1.Groups[1], (std::vector<InfoEnemy>{{EnemyType::Enemy2, 4, 2, 1, 0, 2, 1}}));
    // The largest column over all group lines: the entries name 1, 5 and 2, which gives 5. Count
    // adds up the entries of all groups, here 2 + 1 = 3.
    EXPECT_EQ(w1.Column, 5);
    EXPECT_EQ(w1.Count, 3);

    // Nothing of wave 1 carries over: every record starts from the defaults.
    const InfoWave& w2 = r.waves[1];
    EXPECT_EQ(w2.Title, "Second");
    EXPECT_EQ(w2.Path, (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(w2.Speed, 6.0f);
    EXPECT_TRUE(w2.Rotation);
    EXPECT_TRUE(w2.Loop);
    EXPECT_EQ(w2.Type, 0);
    EXPECT_EQ(w2.Distance, 0.8f);
    EXPECT_EQ(w2.Time, 1.0f);
    EXPECT_EQ(w2.Start, Vec2(0, 0));
    // The default when no bonus= line is given: from 0 to 4 carriers, followed by the bonus kinds
    // 0, 1, 2 and 3.
    EXPECT_EQ(w2.Bonus, (std::vector<int32_t>{0, 4, 0, 1, 2, 3}));
    EXPECT_TRUE(w2.Safe.empty());
    // The only entry stands in column 0, yet the result is 1, because the column value has a lower
    // bound of 1.
    EXPECT_EQ(w2.Column, 1);
    EXPECT_EQ(w2.Count, 1);

    const InfoWave& w3 = r.waves[2];
    EXPECT_EQ(w3.Meteor, 2);
    EXPECT_EQ(w3.Unsafe, (std::vector<Vec3>{{0, 1, 0}}));
    EXPECT_EQ(w3.Speed, 10.0f);
    EXPECT_FALSE(w3.Rotation);
    EXPECT_FALSE(w3.Loop);

    EXPECT_EQ(r.waves[3].Title, "Guardian");
    // A boss record may come without entries, but it still takes a place in the list of waves.
    EXPECT_EQ(r.waves[3].Count, 0);
}

// The smallest entry that suits every table: type 0 exists among enemies and meteors alike, so it
// can stand in a case about something else without causing an error of its own.
constexpr const char* kEntry = "[0,1,1,0,0,1,1]";

// One script that must parse, with the checks to run on its result. The check is called only after
// the parse has succeeded, so it may look at the waves straight away.
struct Case {
    const char* name;
    std::string text;
    std::function<void(const StageScript::Result&)> check;
};

std::string E(const std::string& more = "") { return std::string(kEntry) + "\n" + more; }

TEST(StageScript, FollowsTheScriptRules) {
    const std::vector<Case> cases = {
        {"no semicolon is one record", E("speed=3"),
         [](auto& r) {
             ASSERT_EQ(r.waves.size(), 1u);
             EXPECT_EQ(r.waves[0].Speed, 3.0f);
         }},
        {"empty pieces between records", E() + ";;;" + E(), [](auto& r) { EXPECT_EQ(r.waves.size(), 2u); }},
        {"trailing LF keeps the boss", E() + ";\nboss=2;\n",
         [](auto& r) {
             // The text splits into three pieces: the entry, "\nboss=2" and a lone "\n". The last
             // is too short to count as a record, so there are two waves and the boss is not
             // reset.
             EXPECT_EQ(r.waves.size(), 2u);
             EXPECT_EQ(r.idBoss, 2);
         }},
        {"trailing CRLF keeps the boss", E() + ";\r\nboss=2;\r\n",
         [](auto& r) {
             EXPECT_EQ(r.waves.size(), 2u);
             EXPECT_EQ(r.idBoss, 2);
         }},
        {"a short piece after the boss keeps it", E() + ";\nboss=0;\n x \n;",
         [](auto& r) {
             // " x " between line breaks is still too short to be a record. It is dropped without
             // an error and without touching the boss of the record before it.
             EXPECT_EQ(r.waves.size(), 2u);
             EXPECT_EQ(r.idBoss, 0);
         }},
        {"a boss named before the last record is forgotten", E("boss=3") + ";" + E(),
         [](auto& r) {
             EXPECT_EQ(r.waves.size(), 2u);
             // The second record starts again from -1, so only a boss named in the last record
             // survives to the result.
             EXPECT_EQ(r.idBoss, -1);
         }},
        {"last boss line of the record wins", E() + ";boss=4\nboss=1",
         [](auto& r) { EXPECT_EQ(r.idBoss, 1); }},
        {"boss=-1 names no boss", E("boss=-1"), [](auto& r) { EXPECT_EQ(r.idBoss, -1); }},
        {"loop values", E("loop=false") + ";" + E("loop=true") + ";" + E("loop=") + ";" + E("loop=no") + ";" +
                            E("loop=False") + ";" + E("loop= false "),
         [](auto& r) {
             // Looping is on unless the value is exactly "false" once the blanks around it are
             // trimmed. An empty value, "no" and "False" therefore all turn it on, the reverse of
             // how rotation= reads its value.
             ASSERT_EQ(r.waves.size(), 6u);
             EXPECT_FALSE(r.waves[0].Loop);
             EXPECT_TRUE(r.waves[1].Loop);
             EXPECT_TRUE(r.waves[2].Loop);
             EXPECT_TRUE(r.waves[3].Loop);
             EXPECT_TRUE(r.waves[4].Loop);
             EXPECT_FALSE(r.waves[5].Loop);
         }},
        {"rotation only for exactly true", E("rotation=True") + ";" + E("rotation= true"),
         [](auto& r) {
             // Here anything but "true" means off, and the comparison is case-sensitive. Blanks
             // are trimmed first, which is why " true" counts.
             EXPECT_FALSE(r.waves[0].Rotation);
             EXPECT_TRUE(r.waves[1].Rotation);
         }},
        {"indented key lines are ignored, indented group lines read",
         "  " + std::string(kEntry) + "\n  speed=5\n\t[1,1,4,0,0,1,1]",
         [](auto& r) {
             // The indented speed=5 is skipped, so the default of 10 stays. Both indented group
             // lines are read, giving two entries and the larger of columns 1 and 4.
             EXPECT_EQ(r.waves[0].Speed, 10.0f);
             EXPECT_EQ(r.waves[0].Count, 2);
             EXPECT_EQ(r.waves[0].Column, 4);
         }},
        {"the first line of a record may be indented", E() + ";\n   speed=5\n" + kEntry,
         [](auto& r) { EXPECT_EQ(r.waves[1].Speed, 5.0f); }},
        {"comments and unknown lines are ignored", E("# speed=5\n#[9,9,9,9,9,9,9]\nSpeed=4\nwhatever=1\n   \n"),
         [](auto& r) {
             // Keys are case-sensitive, so "Speed=4" is an unknown line and not an error. The
             // bracketed text after '#' is not read as a group either; its type 9 would have
             // passed the limits, and the count would then be 2.
             EXPECT_EQ(r.waves[0].Speed, 10.0f);
             EXPECT_EQ(r.waves[0].Count, 1);
         }},
        {"repeated keys take the last line", E("speed=5\nspeed=7\nbonus=1,2,3\nbonus=0,0\nsafe=[1,1][2,2]\nsafe=[3,3]"),
         [](auto& r) {
             EXPECT_EQ(r.waves[0].Speed, 7.0f);
             // A later line replaces the whole list and does not add to it: three numbers give way
             // to two here, and two points to one below.
             EXPECT_EQ(r.waves[0].Bonus, (std::vector<int32_t>{0, 0}));
             EXPECT_EQ(r.waves[0].Safe, (std::vector<Vec3>{{3, 3, 0}}));
         }},
        {"every occurrence of the key leaves the value", E("tile=Wave tile=One"),
         [](auto& r) { EXPECT_EQ(r.waves[0].Title, "Wave One"); }},
        {"line breaks LF, CR and CRLF", "speed=2\rtime=3\r\ntype=2\n\n\r\r" + std::string(kEntry),
         [](auto& r) {
             // A lone '\r' ends a line just as '\n' does, while "\r\n" is a single break. The run
             // of empty lines before the entry is harmless.
             EXPECT_EQ(r.waves[0].Speed, 2.0f);
             EXPECT_EQ(r.waves[0].Time, 3.0f);
             EXPECT_EQ(r.waves[0].Type, 2);
             EXPECT_EQ(r.waves[0].Count, 1);
         }},
        {"arrow other than 1 becomes -1", "[0,1,0,0,0,1,0][0,1,0,0,0,1,2][0,1,0,0,0,1,-5][0,1,0,0,0,1,1]",
         [](auto& r) {
             // The four entries carry arrows 0, 2, -5 and 1, and only the last keeps its value.
             const auto& g = r.waves[0].Groups[0];
             ASSERT_EQ(g.size(), 4u);
             EXPECT_EQ(g[0].Arrow, -1);
             EXPECT_EQ(g[1].Arrow, -1);
             EXPECT_EQ(g[2].Arrow, -1);
             EXPECT_EQ(g[3].Arrow, 1);
         }},
        {"column never below 1", "[0,1,0,0,0,1,1][0,1,-3,0,0,1,1]",
         [](auto& r) { EXPECT_EQ(r.waves[0].Column, 1); }},
        {"groups and count over group lines", "[0,1,1,0,0,1,1][0,1,2,0,0,1,1][0,1,3,0,0,1,1]\n"
                                              "[1,1,1,1,0,1,1][1,1,2,1,0,1,1][1,1,3,1,0,1,1][1,1,7,1,0,1,1]",
         [](auto& r) {
             // Each group line makes one group, so 3 and 4 entries give two groups, a count of 7
             // and a widest column of 7.
             ASSERT_EQ(r.waves[0].Groups.size(), 2u);
             EXPECT_EQ(r.waves[0].Groups[0].size(), 3u);
             EXPECT_EQ(r.waves[0].Groups[1].size(), 4u);
             EXPECT_EQ(r.waves[0].Count, 7);
             EXPECT_EQ(r.waves[0].Column, 7);
         }},
        {"entries: extra fields, blanks and separators",
         " [ 3 , +2 ,1, 0 , .5 ,-1.25e1, 1 , extra] , [1,1,1,1,1,1,1,,]",
         [](auto& r) {
             // Type 3 maps to Enemy4 because the numbers count from 0. Blanks around a field and a
             // leading '+' are accepted, -1.25e1 reads as -12.5, and everything after the seventh
             // field is dropped.
             EXPECT_EQ(r.waves[0].Groups[0],
                       (std::vector<InfoEnemy>{{EnemyType::Enemy4, 2, 1, 0, 0.5f, -12.5f, 1},
                                               {EnemyType::Enemy2, 1, 1, 1, 1, 1, 1}}));
         }},
        {"path values", E("path=left") + ";" + E("path=left,right") + ";" + E("path=a, b") + ";" + E("path=") + ";" +
                            E("path=a,b,c") + ";" + E("path= x "),
         [](auto& r) {
             using P = std::vector<std::string>;
             // A single name is filled up to two slots with an empty string, while three names
             // keep all three. Only the value as a whole is trimmed before it is split at the
             // commas, so "a, b" keeps the blank in " b" but " x " becomes "x".
             EXPECT_EQ(r.waves[0].Path, (P{"left", ""}));
             EXPECT_EQ(r.waves[1].Path, (P{"left", "right"}));
             EXPECT_EQ(r.waves[2].Path, (P{"a", " b"}));
             EXPECT_EQ(r.waves[3].Path, (P{"", ""}));
             EXPECT_EQ(r.waves[4].Path, (P{"a", "b", "c"}));
             EXPECT_EQ(r.waves[5].Path, (P{"x", ""}));
         }},
        {"point lists", E("safe=[-1.5,2][1.5,2]\nunsafe=[-1.5,2],[1.5,2,9]") + ";" + E("unsafe=[ 1 , 2 ]\t"),
         [](auto& r) {
             // Both spellings must give the same points: a comma between the brackets is optional,
             // and the third number in [1.5,2,9] is ignored, leaving z at 0.
             const std::vector<Vec3> two{{-1.5f, 2, 0}, {1.5f, 2, 0}};
             EXPECT_EQ(r.waves[0].Safe, two);
             EXPECT_EQ(r.waves[0].Unsafe, two);
             EXPECT_EQ(r.waves[1].Unsafe, (std::vector<Vec3>{{1, 2, 0}}));
         }},
        {"start takes the first two numbers", E("start= 1.5 , -2 ,9"),
         [](auto& r) { EXPECT_EQ(r.waves[0].Start, Vec2(1.5f, -2)); }},
        {"numbers with signs, exponents and blanks", E("distance= +1.25 \ntime=-.5\nspeed=2e1\nthienthach= -3\ntype=+4"),
         [](auto& r) {
             EXPECT_EQ(r.waves[0].Distance, 1.25f);
             EXPECT_EQ(r.waves[0].Time, -0.5f);
             EXPECT_EQ(r.waves[0].Speed, 20.0f);
             // A negative number is stored as written, not turned into the -1 that stands for no
             // meteors.
             EXPECT_EQ(r.waves[0].Meteor, -3);
             EXPECT_EQ(r.waves[0].Type, 4);
         }},
        {"a boss record may have no entries, entries there are unchecked",
         E() + ";boss=0\n[99,1,1,1,1,1,1]",
         [](auto& r) {
             // Type 99 lies far outside the 13 enemy templates, but the entries of a boss record
             // are not held to them. The entry is still read and counted.
             EXPECT_EQ(r.idBoss, 0);
             EXPECT_EQ(r.waves[1].Count, 1);
         }},
        {"meteor entries index the meteor table", "thienthach=1\n[2,1,1,0,0,1,1];[12,1,1,0,0,1,1]",
         [](auto& r) { EXPECT_EQ(r.waves.size(), 2u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Parse(c.text, {13, 3, 5});
        // A script that fails to parse ends the whole test here, so the cases after it do not run.
        // A failed assert inside a check leaves only that check, and the loop goes on.
        ASSERT_TRUE(r.ok()) << r.error;
        c.check(r);
    }
}

TEST(StageScript, BadScriptsGiveAnErrorNamingScriptAndLine) {
    // A script that must fail and the message it must give, without the script name, which the
    // loop puts in front.
    struct ErrorCase {
        std::string text;
        std::string error;
    };
    const std::string e = std::string(kEntry) + "\n";
    const std::vector<ErrorCase> cases = {
        {e + "speed=fast", "line 2: speed= is not a number: \"fast\""},
        {e + "speed=1,5", "line 2: speed= is not a number: \"1,5\""},
        {e + "distance=", "line 2: distance= is not a number: \"\""},
        {e + "time=nan", "line 2: time= is not a number: \"nan\""},
        {e + "time=inf", "line 2: time= is not a number: \"inf\""},
        {e + "time=0x10", "line 2: time= is not a number: \"0x10\""},
        {e + "time=1e99", "line 2: time= is not a number: \"1e99\""},
        {e + "type=1.5", "line 2: type= is not an integer: \"1.5\""},
        {e + "thienthach=+-1", "line 2: thienthach= is not an integer: \"+-1\""},
        {e + "boss=one", "line 2: boss= is not an integer: \"one\""},
        {"[0,1,1,0,0,1,1][99999999999,1,1,0,0,1,1]", "line 1: entry 2 Type is not an integer: \"99999999999\""},
        {"[0,1,1,0,x,1,1]", "line 1: entry 1 Delay is not a number: \"x\""},
        {"[0,1,1,0,0,1, 1 # left]", "line 1: entry 1 Arrow is not an integer: \" 1 # left\""},
        {"[0,1,1,0,0,1]", "line 1: entry 1 has 6 fields, needs 7: \"0,1,1,0,0,1\""},
        {"tile=A\n[]", "line 2: entry 1 is empty"},
        {"[0,1,1,0,0,1,1][]", "line 1: entry 2 is empty"},
        {"[0,1,1,0,0,1,1][ ]", "line 1: entry 2 is empty"},
        {e + "safe=[1,2][3]", "line 2: safe= point 2 needs two numbers: \"3\""},
        {e + "unsafe=[1,a]", "line 2: unsafe= point 1 y is not a number: \"a\""},
        {e + "safe=1,2", "line 2: safe= point list must start with '[': \"1,2\""},
        {e + "safe= [1,2]", "line 2: safe= point list must start with '[': \" [1,2]\""},
        {e + "safe=", "line 2: safe= point list must start with '[': \"\""},
        {e + "start=1", "line 2: start= needs two numbers: \"1\""},
        {e + "start=1,", "line 2: start= y is not a number: \"\""},
        {e + "bonus=1", "line 2: bonus= needs the fewest and the most carriers: \"1\""},
        {e + "bonus=0,4,", "line 2: bonus= item 3 is not an integer: \"\""},
        {e + "bonus=0,4,6", "line 2: bonus= kind 6 is not a bonus kind (0 to 5)"},
        {e + "bonus=0,2", "line 2: bonus= allows carriers but names no bonus kind"},
        {e + ";\ntile=Empty\nspeed=2\n;\n" + e, "line 3: wave 2 has no enemy entries (only a boss wave may have none)"},
        // The boss is forgotten by the record after it, so its wave is an
        // ordinary one without entries.
        {"boss=1;\n" + e, "line 1: wave 1 has no enemy entries (only a boss wave may have none)"},
        {"# nothing but a comment", "line 1: wave 1 has no enemy entries (only a boss wave may have none)"},
        {e + ";\n[13,1,1,0,0,1,1]", "line 3: entry 1 Type 13 is outside the 13 enemy templates"},
        {"[0,1,1,0,0,1,1]\r\n[-1,1,1,0,0,1,1]", "line 2: entry 1 Type -1 is outside the 13 enemy templates"},
        {"thienthach=1\n[0,1,1,0,0,1,1][3,1,1,0,0,1,1]", "line 2: entry 2 Type 3 is outside the 3 meteor templates"},
        {e + "boss=5", "line 2: boss= 5 is outside the 5 boss templates"},
        {e + "boss=-2", "line 2: boss= -2 is not a boss (-1 for none)"},
        // Lines count across records and every kind of line break.
        {e + ";\r\n\r\n\rspeed=x", "line 5: speed= is not a number: \"x\""},
        {e + "time=2;speed=x", "line 2: speed= is not a number: \"x\""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = Parse(c.text, {13, 3, 5});
        EXPECT_EQ(r.error, std::string(kName) + " " + c.error);
        // An error leaves no partial result: waves read before the bad line are gone too, and the
        // boss number is back at -1 even where the boss= line came first.
        EXPECT_TRUE(r.waves.empty());
        EXPECT_EQ(r.idBoss, -1);
    }
}

// What the game scene gives the parser: the stage object just below the
// head-up display, swaying half a unit, meteors parked above the screen, and
// the portrait view less the display's band at the top.
constexpr game::StageScript::Field kGameField{.check = true,
                                              .stage = {0, 4.8f},
                                              .sway = 0.5f,
                                              .meteors = {0, 7},
                                              .left = -3.6f,
                                              .right = 3.6f,
                                              .bottom = -6.4f,
                                              .top = 5.2f,
                                              .margin = 0.3f};

// Stands in for the waypoint paths of a scene and knows just two names, so any other name must be
// reported as unknown.
class TwoPaths final : public StageScript::Paths {
public:
    // An exact match that is false for an empty name as well. "path=PathLeftS," must still pass,
    // so the parser has to let the empty second slot through without relying on this answer.
    bool Contains(std::string_view name) const override { return name == "PathLeftS" || name == "PathRightS"; }
};

// Scripts that would start a map nobody can finish: each case changes one
// line of a three-entry wave and names the line that is wrong, or passes.
TEST(StageScript, ScriptsThatCouldNeverEndAreRejectedAtTheirLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // nullptr: the script is fine
    };
    auto wave = [](const std::string& line, const char* entries = "[0,1,0,0,0,1,1][0,1,3,2,0,1,1][6,1,6,9,0,1,1]") {
        return "tile=a\n" + line + "\n" + entries + "\n";
    };
    // The expected slots follow from the stage at (0, 4.8). For distance 1.2 and a widest column
    // of 6, column 0 stands at (0 - 3) * 1.2 = -3.60; at 0.8 it stands at -2.40 and passes. Rows
    // count downwards: row -1 at 0.8 gives 4.8 + 0.8 = 5.60, above the top of 5.2, and row 14
    // gives 4.8 - 11.2 = -6.40. Meteors falling from the top start at y 7 and centre with a
    // whole-number half: column 3 gives 3 - 1 = 2 and column 9 gives 9 - 4 = 5.
    const std::vector<Case> cases = {
        {"slots in the field, whichever way it sways", wave("distance=0.8"), nullptr},
        {"a wider grid pushes the outer columns off the sides", wave("distance=1.2"),
         "line 3: entry 1 slot (column 0, row 0) would stand at x -3.60, y 4.80, outside the visible field"},
        {"row -1 hides behind the head-up display", wave("distance=0.8", "[0,1,3,-1,0,1,1]"),
         "line 3: entry 1 slot (column 3, row -1) would stand at x 1.20, y 5.60, outside the visible field"},
        {"a space enemy's slot is checked too", wave("distance=0.8", "[0,1,0,0,0,1,1][6,1,6,14,0,1,1]"),
         "line 3: entry 2 slot (column 6, row 14) would stand at x 2.40, y -6.40, outside the visible field"},
        {"meteors from the top fall through the field", wave("thienthach=1", "[0,5,3,0,0,1,1]"), nullptr},
        {"a meteor beside the field falls past it", wave("thienthach=1", "[0,5,9,0,0,1,1]"),
         "line 3: entry 1 meteor from x 5.00, y 7.00 never crosses the visible field"},
        {"meteors from the right cut across when they start high", wave("thienthach=2", "[0,5,3,10,0,1,1]"),
         nullptr},
        {"one from the right that starts low sinks before it arrives", wave("thienthach=2", "[0,5,3,0,0,1,1]"),
         "line 3: entry 1 meteor from x 14.00, y 7.00 never crosses the visible field"},
        {"from the left, the same start cuts the corner", wave("thienthach=0", "[0,5,3,0,0,1,1]"), nullptr},
        {"from the left, one column further out misses", wave("thienthach=0", "[0,5,0,0,0,1,1]"),
         "line 3: entry 1 meteor from x -12.00, y 7.00 never crosses the visible field"},
        {"a still meteor must start in the field", wave("thienthach=1\nspeed=0", "[0,5,3,0,0,1,1]"),
         "line 4: entry 1 meteor from x 2.00, y 7.00 never crosses the visible field"},
        {"paths that exist", wave("path=PathLeftS, PathRightS"), nullptr},
        {"one path for every side", wave("path=PathLeftS,"), nullptr},
        {"a path no waypoint path carries", wave("path=PathLeftS,PathNowhere"),
         "line 2: path= \"PathNowhere\" is not a waypoint path"},
        {"a blank second name is no path either", wave("path=PathLeftS, ,PathRightS"),
         "line 2: path= \"\" is not a waypoint path"},
        {"as many carriers as entries", wave("bonus=0,3,0"), nullptr},
        {"more carriers than entries", wave("bonus=0,4,0"), "line 2: bonus= allows 4 carriers but the wave has 3 entries"},
        {"a count that would overflow", wave("bonus=0,2147483647,0"),
         "line 2: bonus= allows 2147483647 carriers but the wave has 3 entries"},
        {"fewest above most", wave("bonus=2,1,0"), "line 2: bonus= carriers 2 to 1 are not a range from 0 up"},
        {"fewer than none", wave("bonus=-1,1,0"), "line 2: bonus= carriers -1 to 1 are not a range from 0 up"},
        {"an empty script", "", "line 1: the script has no wave"},
        {"only blanks and short pieces", "\n  \r\n;\n; x \r\n;;  ;[]", "line 1: the script has no wave"},
        {"only a comment", "# to do", "line 1: wave 1 has no enemy entries (only a boss wave may have none)"},
    };
    // The limits hold only a pointer to this object, so it has to live as long as they are used
    // for parsing.
    const TwoPaths paths;
    StageScript::Limits limits{13, 3, 5};
    // The other tests leave the field and the paths unset. That is why names such as "left" pass
    // there although no such path is known.
    limits.field = kGameField;
    limits.paths = &paths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Parse(c.text, limits);
        if (!c.error) {
            // The passing cases without a bonus= line keep the default of up to 4 carriers for
            // three entries, or even one. Only a written bonus= line is therefore held to the
            // number of entries.
            EXPECT_TRUE(r.ok()) << r.error;
            continue;
        }
        EXPECT_EQ(r.error, std::string(kName) + " " + c.error);
        EXPECT_TRUE(r.waves.empty());
    }
}

// Calls the parser without limits, so neither the enemy type 40, the meteor type -7 nor the boss
// 99 is measured against a template count.
TEST(StageScript, UncheckedLimitsAcceptAnyType) {
    const auto r = StageScript::Parse("[40,1,1,0,0,1,1];thienthach=1\n[-7,1,1,0,0,1,1];boss=99", "Maps/Map1");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.idBoss, 99);
}

// Every cut of a real script is some script: each must parse or fail with a
// message, never read past its text (the sanitizer build watches this).
TEST(StageScript, EveryPrefixOfAMapParsesOrFailsCleanly) {
    const std::string map = kMap;
    // The bound is inclusive, so the loop runs from the empty text, which must fail with a
    // message, to the complete map.
    for (size_t n = 0; n <= map.size(); ++n) {
        // The cuts fall inside keys, numbers, brackets and CRLF pairs. The view is not
        // zero-terminated at the cut, so the parser has to go by its length.
        const auto r = Parse(std::string_view(map).substr(0, n), {13, 3, 2});
        if (!r.ok()) {
            // With a start position of 0, rfind can match only at the very beginning, so this
            // tests that the message starts with the script name and " line ".
            EXPECT_EQ(r.error.rfind(std::string(kName) + " line ", 0), 0u) << r.error;
        }
    }
}

// The number is written without padding, so map 12 gives "Maps/Map12" and map 1 gives "Maps/Map1",
// the same form as the name used for the errors above.
TEST(StageScript, ScriptNameIsTheMapNumberInDecimal) {
    EXPECT_EQ(StageScript::ScriptName(1), "Maps/Map1");
    EXPECT_EQ(StageScript::ScriptName(12), "Maps/Map12");
}

}  // namespace
