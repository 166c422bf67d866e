/*
 * Checks which file an asset name reads, which names count as missing and which are refused. A
 * single Resources object serves the tests from a small assets folder, and a LogCapture tells the
 * two failures apart: both return nothing, but a refused name also logs one warning.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/resources.h"

using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    Resources resources{ZARNOTH_TEST_DATA_DIR "/assets"};
};

TEST_F(ResourcesTest, ReadsTextAssetsByNameWithoutTheByteOrderMark) {
    EXPECT_EQ(resources.LoadText("Tut"), "Hello\nWorld\n");  // Tut.txt
    EXPECT_EQ(resources.LoadText("Maps/Map1"), "1,2,3\n");   // no extension
    EXPECT_EQ(resources.LoadText("Both"), "exact\n");        // the exact name wins over .txt
    EXPECT_EQ(resources.LoadText("Tut.txt"), "Hello\nWorld\n");
    EXPECT_EQ(resources.LoadFile("Tut"), std::nullopt);  // LoadFile takes the name as it stands
}

TEST_F(ResourcesTest, MissingAssetsReadAsNone) {
    LogCapture log;
    EXPECT_EQ(resources.LoadText("Maps/Map99"), std::nullopt);
    EXPECT_EQ(resources.LoadText("Maps"), std::nullopt);  // a folder is not an asset
    EXPECT_EQ(resources.LoadText(""), std::nullopt);
    Resources nowhere("/nonexistent/assets");
    EXPECT_EQ(nowhere.LoadText("Tut"), std::nullopt);
    EXPECT_EQ(log.Count(LogType::Warning), 1);  // only the empty name was refused
}

TEST_F(ResourcesTest, NamesLeavingTheAssetsFolderAreRefused) {
    // ../outside.txt exists next to the assets folder.
    const char* refused[] = {"../outside",    "../outside.txt", "Maps/../../outside", "..",
                             "Maps/..",       "/etc/passwd",    "\\etc\\passwd",      "C:/Windows/win.ini",
                             "Maps\\..\\..\\outside"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        // A new capture per name keeps the expected count at exactly one for each refusal.
        LogCapture log;
        EXPECT_FALSE(Resources::IsSafeName(name));
        EXPECT_EQ(resources.LoadText(name), std::nullopt);
        EXPECT_EQ(log.Count(LogType::Warning), 1);
        EXPECT_TRUE(log.Contains(name));
    }
    // The length 5 keeps the zero byte and the x behind it in the view; without it the view would
    // end at "Tut", which is an accepted name.
    EXPECT_FALSE(Resources::IsSafeName(std::string_view("Tut\0x", 5)));
    // Dots matter only as a whole ".." segment: "a..b" passes, while "Maps/.." above is refused
    // although it stays inside the folder.
    for (const char* ok : {"Tut", "Maps/Map1", "a..b", "Maps/.hidden", "./Tut"}) EXPECT_TRUE(Resources::IsSafeName(ok)) << ok;
    EXPECT_EQ(resources.LoadText("./Tut"), "Hello\nWorld\n");
}

}  // namespace
