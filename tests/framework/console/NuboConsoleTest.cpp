/*
 * Drives the in-game console as a user would, by putting text in its field, pressing its buttons
 * and running frames, then reads back its lines, its settings and what the GUI drew. The fixture
 * swaps the device data, the program launcher and the log sink for its own before it makes a
 * console, and puts them back at the end. Input travels from the field through the Go button to a
 * command table, which holds the built-in names once the console has started and takes application
 * commands beside them. Answers and failures of commands land in the console's own lines, while
 * refused registrations and launch failures go to the engine's error log.
 */
#include "framework/console/NuboConsole.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GUI.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "framework/GlobalData.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Color;
using engine::GUI;
using engine::GUIControl;
using engine::Rect;
using Nubo::NuboConsole;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// The order counts, since the listing is compared name by name. Each spelling is an entry of its
// own, which makes 26, and a spelling that is not here, such as hElp, is unknown.
const std::vector<std::string> kSystemNames{
    "help",       "Help",        "HELP",        "info",        "Info",       "INFO",        "systeminfo",
    "SystemInfo", "SYSTEMINFO",  "SetLogCount", "setlogcount", "slc",        "SetLogColor", "setlogcolor",
    "slcr",       "SetFontSize", "setfontsize", "sfs",         "ListAllCmd", "ListAll",     "LA",
    "la",         "Clear",       "clear",       "CL",          "cl"};

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    // A line feed at the very end of the text gives no extra empty line here, whereas AddLogInfo
    // does add one for it.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class NuboConsoleTest : public testing::Test {
  protected:
    NuboConsoleTest() {
        previousDevice = engine::DeviceInfo::Current();
        engine::DeviceInfo::Set({"Model X", "Name Y", engine::DeviceType::Handheld, "id"});
        previousLauncher = NuboConsole::launcher;
        // Launch requests are only recorded, so pressing ViewText in a test starts no program.
        NuboConsole::launcher = [this](const std::vector<std::string>& arguments) {
            launched.push_back(arguments);
        };
        previousSink = engine::Debug::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        // The console comes last, so that its first frame already runs with the replaced device,
        // launcher and sink.
        console = NewConsole();
    }
    ~NuboConsoleTest() override {
        // The sink and the launcher hold this fixture's address and must be gone before it is.
        engine::Debug::SetSink(previousSink);
        NuboConsole::launcher = previousLauncher;
        engine::DeviceInfo::Set(previousDevice);
    }

    // A started console; any other console is destroyed first, so the GUI shows only this one.
    NuboConsole* NewConsole() {
        if (console) engine::Destroy(console->gameObject());
        console = engine::SceneObject::Create("console")->AddComponent<NuboConsole>();
        // The first frame starts the console, which is when the built-in commands enter its table.
        harness.Frame();
        return console;
    }

    // Types nothing: the input is put in the field, "Go" is pressed, and the command runs a frame later.
    void Submit(const std::string& input) {
        console->InputStr = input;
        // A failed assertion here leaves only Submit; the calling test goes on.
        ASSERT_TRUE(GUI::Click("Go"));
        harness.Frame();
        harness.Frame();
    }

    std::vector<std::string> Lines() const { return Texts(console->consoleLogs); }
    static std::vector<std::string> Texts(const Nubo::Utils::ImprovedList<std::string>& list) {
        std::vector<std::string> texts;
        for (const std::string& text : list)
            texts.push_back(text);
        return texts;
    }

    std::vector<engine::GUIDrawn> Drawn() const { return GUI::LastPass(); }

    test::Harness harness;
    NuboConsole* console = nullptr;
    std::vector<std::vector<std::string>> launched;
    std::vector<std::string> errors;
    NuboConsole::Launcher previousLauncher;

  private:
    engine::DeviceInfo previousDevice;
    engine::Debug::Sink previousSink;
};

TEST_F(NuboConsoleTest, ListAllRightAfterStartGivesTheBuiltInsInTableOrder) {
    Submit("ListAll");
    // ListAll prints the 26 names and then a line with their count, while systemCmds holds the
    // names alone.
    std::vector<std::string> expected = kSystemNames;
    expected.push_back("current cmd count:26");
    EXPECT_THAT(Lines(), ElementsAreArray(expected));
    EXPECT_THAT(Texts(console->systemCmds), ElementsAreArray(kSystemNames));
}

TEST_F(NuboConsoleTest, CommandsParseAndRun) {
    const std::string red = "current log color:RGBA(1.000, 0.000, 0.000, 1.000)";
    struct Case {
        // The defaults below are the settings of a new console, so a case that names none also
        // checks that its command changed none.
        std::string input;
        std::vector<std::string> lines; // empty: one line with the failure's text
        int maxLogCount = 100;
        int fontSize = 20;
        Color colour = Color::white();
    };
    // The command ends at the first space, so a leading space leaves no known name in front of it,
    // while spaces around the parameter do no harm. 99999999999 is more than a 32-bit integer
    // holds. Colours are given by a lower-case name or as three or four numbers from 0 to 255: 51
    // as the fourth gives an alpha of 51 / 255 = 0.2, and the fifth number, 9, is ignored.
    const Case cases[] = {
        {"help me", {NuboConsole::HelpString}},
        {"HELP", {NuboConsole::HelpString}},
        {"Info All", SplitLines(NuboConsole::InfoString)},
        {" help", {"The CMD Not Exist !"}},
        {"hElp", {"The CMD Not Exist !"}},
        {"", {"Input string is Illegal ! ", "Format:CMD+\" \"+Params. e.g.Info All"}},
        {"systeminfo", {"DeviceModel:Model X", "DeviceName:Name Y", "DeviceType:Handheld"}},
        {"slc 7", {"current log count:7"}, 7},
        {"slc abc", {}},
        {"setlogcount 99999999999", {}},
        {"sfs 30", {"current font size:30"}, 100, 30},
        {"sfs", {}},
        {"slcr red", {red}, 100, 20, Color::red()},
        {"slcr yellow",
         {"current log color:RGBA(1.000, 0.922, 0.016, 1.000)"},
         100,
         20,
         Color(1, 0.9215686f, 0.0156863f, 1)},
        {"slcr   255 0 0  ", {red}, 100, 20, Color::red()},
        {"SetLogColor 0 0 255 51 9",
         {"current log color:RGBA(0.000, 0.000, 1.000, 0.200)"},
         100,
         20,
         Color(0, 0, 1, 0.2f)},
        {"slcr 255 0", {}},
        {"slcr 256 0 0", {}},
        {"slcr Red", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input \"" + c.input + "\"");
        // Settings and lines outlive a command, so each case gets a new console.
        NewConsole();
        Submit(c.input);
        if (c.lines.empty()) {
            // The exact text of a failure is left open; it has to be a single line that is not
            // empty.
            ASSERT_EQ(Lines().size(), 1u);
            EXPECT_THAT(Lines()[0], testing::Not(testing::HasSubstr("\n")));
            EXPECT_FALSE(Lines()[0].empty());
        } else {
            EXPECT_THAT(Lines(), ElementsAreArray(c.lines));
        }
        EXPECT_EQ(console->MaxLogCount, c.maxLogCount);
        EXPECT_EQ(console->FontSize, c.fontSize);
        EXPECT_EQ(console->LogColor, c.colour);
        EXPECT_EQ(console->InputStr, c.input); // the field keeps its text
        EXPECT_FALSE(console->isExec);
    }
}

TEST_F(NuboConsoleTest, LinesAreCappedAndSplitAtLineFeeds) {
    Submit("help");
    Submit("slc 3");
    Submit("systeminfo");
    // The three commands give 1 + 1 + 3 lines, and the limit of 3 drops the oldest two.
    EXPECT_THAT(Lines(), ElementsAre("DeviceModel:Model X", "DeviceName:Name Y", "DeviceType:Handheld"));

    Submit("clear");
    EXPECT_TRUE(Lines().empty());
    // Clearing keeps the limit of 3, which would cut the five lines expected next.
    console->MaxLogCount = 100;
    console->AddLogInfo("a\n\nb");
    console->AddLogInfo("c\n");
    EXPECT_THAT(Lines(), ElementsAre("a", "", "b", "c", ""));

    // A negative limit has to act like 0: the trimming removes the five older lines and the new
    // one, then stops at the empty list.
    console->MaxLogCount = -1;
    console->AddLogInfo("x");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(NuboConsoleTest, ApplicationCommandsRunWithTheirParameterAndFailSafely) {
    std::vector<std::string> calls;
    console->RegisterConsoleCMD("say", [&](const std::string& param) { calls.push_back("first " + param); });
    console->RegisterConsoleCMD(
        "boom", [](const std::string&) { throw std::runtime_error("went wrong\nat line 3"); });
    // Registering a name again replaces its function but keeps its place, so the listing below
    // still has say before boom.
    console->RegisterConsoleCMD("say", [&](const std::string& param) { calls.push_back("second " + param); });

    Submit("say  hello there ");
    // The spaces around the parameter are gone, the one inside it stays.
    EXPECT_THAT(calls, ElementsAre("second hello there"));
    Submit("boom");
    Submit("help");
    // Only the part of the exception's text before the line feed is shown, and the console still
    // takes the next command.
    EXPECT_THAT(Lines(), ElementsAre("went wrong", NuboConsole::HelpString));

    console->ClearLog("");
    Submit("la");
    const std::vector<std::string> lines = Lines();
    // 26 built-in names, 2 registered ones and the count line.
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_THAT(std::vector(lines.begin() + 26, lines.end()),
                ElementsAre("say", "boom", "current cmd count:28"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(NuboConsoleTest, RefusedRegistrationsLeaveTheTableAsItWas) {
    bool replaced = false;
    console->RegisterConsoleCMD("help", [&](const std::string&) { replaced = true; });
    // The name is refused too, but the message is the one about the function, so the null check
    // has to come before the check for built-in names.
    console->RegisterConsoleCMD("help", nullptr);
    console->RegisterConsoleCMD("", [](const std::string&) {});
    console->RegisterConsoleCMD("mine", nullptr);
    EXPECT_THAT(errors,
                ElementsAre("You Can not register the system cmd !", "The CMD Function Cannot be Null!",
                            "The CMD Cannot be Empty!", "The CMD Function Cannot be Null!"));
    EXPECT_EQ(console->cmdList.Count(), 26);
    Submit("help");
    EXPECT_FALSE(replaced);
    EXPECT_THAT(Lines(), ElementsAre(NuboConsole::HelpString));
}

TEST_F(NuboConsoleTest, ABuiltInNameRegisteredBeforeStartGoesToTheBuiltIn) {
    engine::Destroy(console->gameObject());
    console = engine::SceneObject::Create("early")->AddComponent<NuboConsole>();
    bool ran = false;
    // No frame has run since the console was made, so its table does not hold the built-ins yet
    // and this registration is accepted.
    console->RegisterConsoleCMD("help", [&](const std::string&) { ran = true; });
    harness.Frame(); // starts
    // Starting overwrites the early entry; a second entry for the same name would make 27.
    EXPECT_EQ(console->cmdList.Count(), 26);
    Submit("help");
    EXPECT_FALSE(ran);
    EXPECT_THAT(Lines(), ElementsAre(NuboConsole::HelpString));
}

TEST_F(NuboConsoleTest, DrawsAtTheScreensBottomLeftNewestLineFirst) {
    console->AddLogInfo("old\nnew");
    console->LogColor = Color::green();
    harness.Frame();
    const float h = static_cast<float>(test::Harness::kScreenHeight);
    const std::vector<engine::GUIDrawn> drawn = Drawn();
    // The field, Go, two log lines, the fold button and ViewText, in the order they are drawn.
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[0].control, GUIControl::TextField);
    EXPECT_EQ(drawn[0].position, Rect(10, h - 20, 200, 20));
    EXPECT_EQ(drawn[1].text, "Go");
    EXPECT_EQ(drawn[1].position, Rect(210, h - 20, 50, 20));
    EXPECT_EQ(drawn[1].fontSize, 20);
    EXPECT_EQ(drawn[2].text, "new");
    // At font size 20 a log line is 40 high, so the older line sits 40 further up, at h - 110.
    EXPECT_EQ(drawn[2].position, Rect(10, h - 70, 500, 40));
    EXPECT_EQ(drawn[2].color, Color::green());
    EXPECT_EQ(drawn[3].text, "old");
    EXPECT_EQ(drawn[3].position, Rect(10, h - 110, 500, 40));
    EXPECT_EQ(drawn[4].text, "-");
    EXPECT_EQ(drawn[4].position, Rect(260, h - 20, 20, 20));
    // The log colour applies to the lines and leaves the buttons white.
    EXPECT_EQ(drawn[4].color, Color::white());
    EXPECT_EQ(drawn[5].text, "ViewText");
    EXPECT_EQ(drawn[5].position, Rect(300, h - 20, 120, 20));

    Submit("sfs 10");
    // One more frame makes sure that the last GUI pass was drawn entirely with the new font size.
    harness.Frame();
    // The row's height follows the font size and it stays on the bottom edge, while x and width do
    // not change.
    EXPECT_EQ(Drawn()[1].position, Rect(210, h - 10, 50, 10));
    EXPECT_EQ(Drawn()[1].fontSize, 10);
}

TEST_F(NuboConsoleTest, FoldsAndUnfoldsThroughItsButtons) {
    console->AddLogInfo("kept");
    ASSERT_TRUE(GUI::Click("-"));
    harness.Frame();
    harness.Frame();
    EXPECT_FALSE(console->isDrawing);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0].text, "+");
    EXPECT_EQ(Drawn()[0].position, Rect(10, test::Harness::kScreenHeight - 20.0f, 20, 20));

    ASSERT_TRUE(GUI::Click("+"));
    harness.Frame();
    harness.Frame();
    EXPECT_TRUE(console->isDrawing);
    // One fewer than with two log lines; folding has not dropped the kept line.
    EXPECT_EQ(Drawn().size(), 5u);
    EXPECT_THAT(Lines(), ElementsAre("kept"));
}

TEST_F(NuboConsoleTest, TypedInputRunsOnGoAndNothingIsTypedWhileHidden) {
    // The position is remembered because a hidden console draws nothing that could be asked for it
    // later.
    const Rect field = Drawn()[0].position;
    // The click puts the focus in the field, so that the typed text goes there.
    GUI::Click(field.center());
    GUI::Type("Help me");
    ASSERT_TRUE(GUI::Click("Go"));
    harness.Frame();
    harness.Frame();
    EXPECT_EQ(console->InputCMD, "Help");
    EXPECT_EQ(console->InputParam, "me");
    EXPECT_THAT(Lines(), ElementsAre(NuboConsole::HelpString));

    console->show = false;
    GUI::Click(field.center());
    GUI::Type("x");
    harness.Frame();
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(console->InputStr, "Help me");
    console->AddLogInfo("still collected");
    // The answer to Help and the line added while hidden.
    EXPECT_EQ(Lines().size(), 2u);
}

std::string ReadAll(const std::string& path) {
    // Binary mode keeps the line feeds as written, so the contents can be compared exactly. A file
    // that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(NuboConsoleTest, ViewTextWritesTheLinesAndOpensTheFileWithAnArgumentList) {
    const std::string path = engine::Paths::PersistentDataPath() + "/ConsoleInfo.txt";
    ::unsetenv("ROOMDESIGN_URL_OPENER");
    ASSERT_TRUE(GUI::Click("ViewText"));
    harness.Frame();
    // An empty result from ReadAll does not prove that the file exists, so this is checked first.
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(ReadAll(path), "");
    ASSERT_EQ(launched.size(), 1u);
    // With no opener set in the environment, xdg-open is used. The path begins with a slash, so
    // the address has three.
    EXPECT_THAT(launched[0], ElementsAre("xdg-open", "file://" + path));

    console->AddLogInfo("one\ntwo; rm -rf $HOME");
    ::setenv("ROOMDESIGN_URL_OPENER", "/opt/viewer", 1);
    {
        engine::Platform::Override windows(engine::PlatformId::WindowsEditor);
        ASSERT_TRUE(GUI::Click("ViewText"));
        harness.Frame();
    }
    ::unsetenv("ROOMDESIGN_URL_OPENER");
    // Each line is written unchanged with a line feed after it, and the file is rewritten by the
    // second press.
    EXPECT_EQ(ReadAll(path), "one\ntwo; rm -rf $HOME\n");
    ASSERT_EQ(launched.size(), 2u);
    // The variable replaces the program, and the Windows editor puts three slashes before the
    // path. The address stays one argument, separate from the program's name.
    EXPECT_THAT(launched[1], ElementsAre("/opt/viewer", "file:///" + path));
}

TEST_F(NuboConsoleTest, AnOpenerThatCannotStartIsLogged) {
    NuboConsole::launcher = previousLauncher; // the real one; the program does not exist, so nothing runs
    ::setenv("ROOMDESIGN_URL_OPENER", "/nonexistent/opener", 1);
    ASSERT_TRUE(GUI::Click("ViewText"));
    harness.Frame();
    ::unsetenv("ROOMDESIGN_URL_OPENER");
    // A failed start is reported through the engine's error log and must not end the test with an
    // exception.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("/nonexistent/opener"));
}

TEST_F(NuboConsoleTest, TheRootAddsOneConsoleShownAsConfigured) {
    Nubo::GlobalData* root = Nubo::GlobalData::GetOne();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->appConsole);
    // The fixture's own console sits on another object, so it is not counted here.
    EXPECT_EQ(root->gameObject()->GetComponents<NuboConsole>().size(), 1u);
    EXPECT_EQ(root->appConsole->show, root->m_config.showConsole);
}

} // namespace
