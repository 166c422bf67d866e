// Bullet pictures: the picture parser on good and bad text, and the paint
// shots firing pictures from text assets.
#include "bullets/shots/qev_paint_lock_on_shot.h"
#include "bullets/shots/qev_paint_picture.h"
#include "bullets/shots/qev_paint_shot.h"
#include "engine/resources.h"
#include "shot_test_support.h"

using namespace game;
using bullettest::ExpectAngles;

namespace {

// A picture's rows, row 0 first, as '*' and '.'.
std::vector<std::string> Rows(const QevPaintPicture& p) {
    std::vector<std::string> out;
    for (size_t r = 0; r < p.rowCount(); ++r) {
        std::string s;
        // A non-zero cell is a bullet.
        for (char c : p.row(r)) s += c ? '*' : '.';
        out.push_back(s);
    }
    return out;
}

TEST(QevPaintPictureTest, ParsesRowsReversedWithCommentsAndBlankLinesDropped) {
    // Row 0 is the last line of the text, so every expected list reads bottom up. In the mixed
    // line-end case the lines are "*", ".*", "..*" and "***" once the blank ones vanish, and they
    // come back in the opposite order. The stray-byte text is built with an explicit length of 4,
    // as the zero byte inside it would otherwise end the string.
    struct {
        std::string what;
        std::string text;
        std::vector<std::string> rows;
        size_t bullets;
    } rows[] = {
        {"the worked example", "# a comment\n  *  \n *** \n*****", {"*****", ".***.", "..*.."}, 9},
        {"only comments and blank lines", "# one\n\n#two\r\n\r\n", {}, 0},
        {"no bullet anywhere", "...\n   \n", {"...", "..."}, 0},
        {"ragged rows keep their lengths", "*\n***\n**", {"**", "***", "*"}, 6},
        {"CR, LF and CR LF each end a line; blank ones vanish", "*\r.*\n\n..*\r\n\r\r***", {"***", "..*", ".*", "*"},
         6},
        {"a space before the hash makes a row", " #*\n#*", {"..*"}, 1},
        {"stray bytes are cells of their own", std::string("\xff*\x00*", 4) + "\xc3", {".*.*."}, 2},
        {"a UTF-8 character is one cell", "\xc3\xa9*\xe2\x98\x85*", {".*.*"}, 2},
        {"tabs and trailing spaces are cells", "\t* \t", {".*.."}, 1},
    };
    for (auto& r : rows) {
        QevPaintPicture p = QevPaintPicture::Parse(r.text, "Paint/Test");
        EXPECT_EQ(Rows(p), r.rows) << r.what;
        EXPECT_EQ(p.bulletCount(), r.bullets) << r.what;
        // A picture with no rows, or with rows but no bullets, is valid and carries no warning.
        EXPECT_EQ(p.warning(), "") << r.what;
    }
}

TEST(QevPaintPictureTest, RefusesEmptyAndOversizedPicturesNamingTheAsset) {
    struct {
        std::string what;
        std::string text;
        std::string warning;
    } rows[] = {
        {"empty", "", "Cannot load paint data because PaintDataText file is empty."},
        {"a 2 MB line", "# big\n*\n" + std::string(2u << 20, '*') + "\n*",
         "Cannot load paint data because PaintDataText \"Paint/Big\" line 3 is longer than 256 cells."},
        {"too many rows",
         [] {
             std::string s;
             // One bullet a line keeps the total at 300, far below the bullet limit, so the row
             // limit of 256 is the one that trips.
             for (int i = 0; i < 300; ++i) s += "*\n";
             return s;
         }(),
         "Cannot load paint data because PaintDataText \"Paint/Big\" has more than 256 rows."},
        {"too many bullets",
         [] {
             std::string s;
             for (int i = 0; i < 20; ++i) s += std::string(250, '*') + "\n";
             return s;
         }(),
         "Cannot load paint data because PaintDataText \"Paint/Big\" line 17 brings the picture past 4096 bullets."},
    };
    for (auto& r : rows) {
        QevPaintPicture p = QevPaintPicture::Parse(r.text, "Paint/Big");
        EXPECT_EQ(p.warning(), r.warning) << r.what;
        // A refused picture comes back empty; the rows read before the limit was hit are not kept.
        EXPECT_EQ(p.rowCount(), 0u) << r.what;
        EXPECT_EQ(p.bulletCount(), 0u) << r.what;
    }
}

template <class Shot>
class PaintWorld : public bullettest::ShotWorld<Shot> {
protected:
    // The base class depends on the template parameter, so its members need this-> to be found.
    // The step runs after dt is set, which makes 0.05 the delta that the first shot of a test
    // sees.
    PaintWorld() {
        this->world.SetResources(&resources);
        this->dt = 0.05f;
        this->Step();
        this->shot->PaintDataText = "Paint/Worked";
    }
    // Members are built before the constructor body runs, so the world is handed a finished object
    // there.
    engine::Resources resources{ZARNOTH_TEST_DATA_DIR "/assets"};
};

using QevPaintShotTest = PaintWorld<QevPaintShot>;
using QevPaintLockOnShotTest = PaintWorld<QevPaintLockOnShot>;

// Frames taken by a 0.1 s wait at dt 0.05. The volley tables count in multiples of it.
const int k01 = bullettest::WaitFrames(0.1f, 0.05f);

// Cells stand 3 degrees apart with the middle of the row on 180. Five cells run from 174 to 186;
// four have no middle cell and start one and a half spacings out, at 175.5.
TEST_F(QevPaintShotTest, FiresThePictureRowByRowLastLineFirst) {
    struct {
        std::string asset;
        std::vector<float> angles;
        std::vector<std::pair<int, int>> volleys;
    } rows[] = {
        {"Paint/Worked", {174, 177, 180, 183, 186, 177, 180, 183, 180}, {{0, 5}, {k01, 3}, {2 * k01, 1}}},
        {"Paint/FourCells", {175.5f, 178.5f, 181.5f, 184.5f}, {{0, 4}}},
    };
    for (auto& r : rows) {
        ClearFired();
        shot->PaintDataText = r.asset;
        // Taken before the shot, so that volley frames count from the call and its first row has
        // frame 0.
        const uint64_t at = frame();
        const int before = receiver->finished;
        // The last volley is due at 2 * k01, so the longer wait would also catch a row too many or
        // a second finish.
        ShootAndStep(4 * k01);
        ExpectAngles(Facings(), r.angles, r.asset);
        EXPECT_EQ(Volleys(at), r.volleys) << r.asset;
        EXPECT_EQ(receiver->finished, before + 1) << r.asset;
        EXPECT_TRUE(log.messages().empty()) << r.asset;
    }
    // The shipped pictures load as they are.
    engine::Resources shipped(ZARNOTH_ASSETS_DIR);
    world.SetResources(&shipped);
    for (const char* asset : {"Paint/Star", "Paint/Arrow"}) {
        shot->PaintDataText = asset;
        // Without a delay the whole picture leaves inside Shot, and a single Collect sees all of
        // it.
        shot->NextLineDelay = 0;
        ClearFired();
        shot->Shot();
        Collect();
        EXPECT_GT(fired.size(), 5u) << asset;
        EXPECT_TRUE(log.messages().empty()) << asset;
    }
}

TEST_F(QevPaintShotTest, BadSettingsAndBadAssetsWarnAndNeverHang) {
    struct {
        std::string asset;
        float speed;
        std::string warning;
        // An asset that exists but is empty ends its run with a finish. The other cases are
        // refused and report none.
        bool finishes;
    } rows[] = {
        {"", 2, "Cannot shot because BulletSpeed or PaintDataText is not set.", false},
        {"Paint/Worked", 0, "Cannot shot because BulletSpeed or PaintDataText is not set.", false},
        {"Paint/Nowhere", 2, "Cannot shot because PaintDataText \"Paint/Nowhere\" is missing.", false},
        {"../outside", 2, "Cannot shot because PaintDataText \"../outside\" is missing.", false},
        {"Paint/Empty", 2, "Cannot load paint data because PaintDataText file is empty.", true},
    };
    for (auto& r : rows) {
        log.Clear();
        shot->PaintDataText = r.asset;
        shot->BulletSpeed = r.speed;
        // The receiver counts on through the cases, so each one compares with the count before its
        // own shot.
        const int before = receiver->finished;
        shot->Shot();
        EXPECT_EQ(bullettest::CountText(log, r.warning), 1) << r.asset;
        EXPECT_EQ(receiver->finished, before + (r.finishes ? 1 : 0)) << r.asset;
        EXPECT_FALSE(shot->shooting()) << r.asset;
        EXPECT_TRUE(Flying().empty()) << r.asset;
    }
}

TEST_F(QevPaintShotTest, WithoutATemplateEachRowWarnsAndTheFiringStillEnds) {
    shot->BulletPrefab = {};
    ShootAndStep(4 * k01);
    // The picture has nine bullets in three rows: a row warns once, not once for each of its
    // bullets.
    EXPECT_EQ(bullettest::CountText(log, "Cannot generate a bullet because BulletPrefab is not set."), 3);
    EXPECT_EQ(receiver->finished, 1);
}

TEST_F(QevPaintShotTest, ASecondShotWhileFiringDoesNothing) {
    shot->Shot();
    shot->Shot();
    // Five is row 0 alone, so the second call neither fired another row nor restarted the picture.
    EXPECT_EQ(Flying().size(), 5u);
    EXPECT_TRUE(shot->shooting());
}

TEST_F(QevPaintLockOnShotTest, AimsOnceAndRefusesWhileFiring) {
    engine::GameObject* ship = world.CreateObject("Ship");
    ship->SetTag("Player");
    ship->transform().SetPosition({3, 0, 0});
    shot->Shot();
    // Collected before any step, so only row 0 is in the list at the first check.
    Collect();
    EXPECT_FLOAT_EQ(shot->PaintCenterAngle, -90.0f);
    ExpectAngles(Facings(), {-96, -93, -90, -87, -84}, "row 0 about the target");
    // No re-aim while the picture is being fired, and none follows the target.
    ship->transform().SetPosition({0, -3, 0});
    // The refused call must also leave the angle alone. Were it to aim before noticing the run,
    // the centre would jump to -180 and the later rows would turn with it.
    shot->Shot();
    EXPECT_FLOAT_EQ(shot->PaintCenterAngle, -90.0f);
    Step(4 * k01);
    Collect();
    ExpectAngles(Facings(), {-96, -93, -90, -87, -84, -93, -90, -87, -90}, "the whole picture");
    // Once done, the next Shot aims anew; without a target it warns.
    shot->Shot();
    // The target now stands straight below, where it was moved during the first run.
    EXPECT_FLOAT_EQ(shot->PaintCenterAngle, -180.0f);
    // Lets this run end first, since a call during it would be ignored without the warning tested
    // below.
    Step(4 * k01);
    world.Destroy(ship);
    // Carries out the pending destroy, so that the target is gone before the next Shot looks for
    // it.
    world.FlushDestroys();
    log.Clear();
    shot->Shot();
    EXPECT_EQ(bullettest::CountText(log, "Cannot shot because TargetTransform is not set."), 1);
    // A failed aim keeps the last angle.
    EXPECT_FLOAT_EQ(shot->PaintCenterAngle, -180.0f);
}

}  // namespace
