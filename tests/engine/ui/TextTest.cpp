/*
 * Checks text measuring from labels down to single characters: how many characters a box shows,
 * which lines come out and how wide they are, and how bytes decode. The label test needs the scene
 * of UiTest, while the later ones call free functions that take their input as arguments. A width
 * is the sum of the advances times the font size, so an ASCII letter's 0.5 is 10 at size 20.
 */
#include "engine/ui/Text.h"

#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <utility>
#include <vector>

using engine::HorizontalWrapMode;
using engine::Text;
using engine::VerticalWrapMode;

namespace {

using TextMeasure = UiTest;

// Font size 20: ASCII advances 10, other characters 20, lines are 24 high.
TEST_F(TextMeasure, CountsTheCharactersThatFit) {
    struct Case {
        const char* what;
        std::string value;
        engine::Vector2 box;
        std::size_t visible;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
    };
    // A line takes characters while their advances fit the width, and with Truncate it shows only
    // if its full 24 fits the height, so 47.9 leaves one line. In "ab中c" the first two take 20 and
    // the wide one would reach 40, past 35, which gives 2. A line break counts as a character:
    // "ab\ncd" with room for one line gives 3.
    const Case cases[] = {
        {"fits", "hello", {100, 24}, 5},
        {"one line of two", "abcdefghijkl", {100, 24}, 10},
        {"wraps onto a second line", "abcdefghijkl", {100, 48}, 12},
        {"second line just too low", "abcdefghijkl", {100, 47.9f}, 10},
        {"wide characters", "中文字符串", {90, 24}, 4},
        {"mixed widths", "ab中c", {35, 24}, 2},
        {"line break ends a line", "ab\ncd", {100, 24}, 3},
        {"line break with room below", "ab\ncd", {100, 48}, 5},
        {"horizontal overflow", "abcdefghijkl", {50, 24}, 12, HorizontalWrapMode::Overflow},
        {"vertical overflow",
         "abcdefghijkl",
         {50, 10},
         12,
         HorizontalWrapMode::Wrap,
         VerticalWrapMode::Overflow},
        {"lower than a line", "abc", {100, 20}, 0},
        {"narrower than a character", "abc", {5, 24}, 0},
        {"empty", "", {100, 24}, 0},
        {"malformed byte counts as a wide character",
         "\xff"
         "a",
         {100, 24},
         2},
    };
    Text* label = Element<Text>("Label", canvas, {0, 0}, {100, 24});
    label->fontSize = 20;
    for (const Case& c : cases) {
        label->horizontalOverflow = c.horizontal;
        label->verticalOverflow = c.vertical;
        EXPECT_EQ(label->VisibleCharacters(c.value, c.box), c.visible) << c.what;
    }
    // Set again so that the calls below don't depend on the table's last case.
    label->horizontalOverflow = HorizontalWrapMode::Wrap;
    label->verticalOverflow = VerticalWrapMode::Truncate;
    EXPECT_EQ(label->VisibleCharacters("abcdefghijkl"), 10u) << "the label's own rectangle";
    label->fontSize = 0;
    EXPECT_EQ(label->VisibleCharacters("abc"), 0u);
}

// A line break belongs to no line here, though VisibleCharacters counts it. In a width of 100,
// "abcdefghijkl" breaks after ten letters, and the two left over are 20 wide.
TEST(TextLayout, GivesTheLinesThatShowWithTheirWidths) {
    struct Case {
        const char* what;
        std::string value;
        engine::Vector2 box;
        std::vector<std::pair<std::string, float>> lines;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
    };
    // Font size 20, as above.
    const Case cases[] = {
        {"wrapped", "abcdefghijkl", {100, 48}, {{"abcdefghij", 100}, {"kl", 20}}},
        {"cut after the lines that fit", "abcdefghijkl", {100, 24}, {{"abcdefghij", 100}}},
        {"broken, the break left out", "ab\n中", {100, 48}, {{"ab", 20}, {"中", 20}}},
        {"a trailing break opens an empty line", "ab\n", {100, 48}, {{"ab", 20}, {"", 0}}},
        {"overflowing", "abcdefghijkl", {50, 24}, {{"abcdefghijkl", 120}}, HorizontalWrapMode::Overflow},
        {"nothing fits", "abc", {5, 24}, {}},
    };
    for (const Case& c : cases) {
        const engine::TextLayout layout =
            engine::LayOutText(c.value, c.box, 20, c.horizontal, VerticalWrapMode::Truncate);
        // Has to stop the test on a mismatch, since the loop indexes layout.lines by the expected
        // count.
        ASSERT_EQ(layout.lines.size(), c.lines.size()) << c.what;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(layout.lines[i].characters, c.lines[i].first) << c.what << ", line " << i;
            EXPECT_FLOAT_EQ(layout.lines[i].width, c.lines[i].second) << c.what << ", line " << i;
        }
    }
}

TEST(TextCharacters, DecodeToCodePoints) {
    struct Case {
        std::string text;
        std::size_t length;
        char32_t codePoint;
        float advance;
    };
    // Length is in bytes. A byte that begins no complete character is taken alone, as U+FFFD with
    // a wide advance, so a cut-off character has length 1 even with two bytes present.
    const Case cases[] = {
        {"a", 1, U'a', 0.5f}, {"é", 2, U'é', 1},         {"中", 3, U'中', 1},
        {"😀", 4, U'😀', 1},    {"\xff", 1, U'\uFFFD', 1}, {"\xe4\xb8", 1, U'\uFFFD', 1},
    };
    for (const Case& c : cases) {
        const engine::Character character = engine::CharacterAt(c.text, 0);
        EXPECT_EQ(character.length, c.length) << c.text;
        EXPECT_EQ(character.codePoint, c.codePoint) << c.text;
        EXPECT_EQ(character.advance(), c.advance) << c.text;
    }
}

TEST(TextCharacters, CountAndCutByCharacterNotByte) {
    EXPECT_EQ(engine::CharacterCount("a中b"), 3u);
    EXPECT_EQ(engine::FirstCharacters("a中b", 2), "a中");
    EXPECT_EQ(engine::FirstCharacters("a中b", 9), "a中b");
    EXPECT_EQ(engine::CharacterCount("\xe4\xb8"), 2u) << "a cut-off character is two malformed bytes";
    // The literal is split because c is a hex digit and would be read as part of the escape before
    // it.
    EXPECT_EQ(engine::FirstCharacters("\xe4\xb8"
                                      "c",
                                      1),
              "\xe4");
}

} // namespace
