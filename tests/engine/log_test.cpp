#include "engine/log.h"

#include <gtest/gtest.h>

using namespace engine;

// Outside text in a message never reaches the terminal raw: every control
// character is spelt out, everything else (UTF-8 included) is left alone.
TEST(Log, ControlCharactersOfOutsideTextAreEscaped) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain name", "plain name"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"line\nbreak\r", "line\\x0abreak\\x0d"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"tab\there\x7f", "tab\\x09here\\x7f"},
        {"csi \xc2\x9b" "2J", "csi \\xc2\\x9b2J"},
        {"caf\xc3\xa9 \xc2\xa0ok", "caf\xc3\xa9 \xc2\xa0ok"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeControl(c.in), c.out) << c.out;

    LogCapture log;
    Log::Warning("no scene 'x\x1b]0;owned\x07'");
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].message, "no scene 'x\\x1b]0;owned\\x07'");
}
