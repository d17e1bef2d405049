/*
 * Runs the search panel from typed word to stored history. A submitted word is announced to the
 * search listeners, set in the filter, kept in a comma-separated history and shown as a chip,
 * while a few special words open a log viewer instead. The stored string runs from oldest to
 * newest and the chips from newest to oldest, and the helpers below convert between the two.
 * History must be stored before the panel opens, as it is read when the panel starts.
 */
#include "catalogue/PanelSerach.h"

#include "catalogue/CatalogueTemplates.h"
#include "catalogue/SearchButton.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "session/DBFileManager.h"
#include "session/ProductCategoryManager.h"
#include "session/ResourceManager.h"
#include "shell/LogPanel.h"
#include "shell/ShellTemplates.h"
#include "shell/UIRoot.h"
#include "tests/support/Harness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using app::PanelSerach;
using engine::SceneObject;

// A chip as shown: the word it searches and its label.
struct Chip {
    // The two differ for long words: the label is shortened, the word stays whole.
    std::string word;
    std::string label;
    bool operator==(const Chip&) const = default;
};

// The search panel from its template under the UI root, over a fresh local cache index, with a
// listener that records every announced search.
struct PanelSerachTest : testing::Test {
    test::Harness harness;
    app::ProductCategoryManager& filter = app::ProductCategoryManager::Instance();
    std::vector<std::string> searched;

    // The key state is shared by the whole process, so it is reset before and after each test.
    // Templates are registered before the first one is instantiated, and the UI root exists before
    // Open puts a panel under it.
    PanelSerachTest() {
        engine::Input::Reset();
        app::RegisterShellTemplates();
        app::RegisterCatalogueTemplates();
        SceneObject::Create("ResourceManager")->AddComponent<app::ResourceManager>();
        engine::Resources::Instantiate("Prefabs/UIRoot");
        harness.Frame();
        filter.OnSearch.Add([this](const std::string& word) { searched.push_back(word); });
    }
    ~PanelSerachTest() override { engine::Input::Reset(); }

    static std::string Stored() { return app::DBFileManager::GetSingle().GetSetValue("Search"); }
    // To be called before Open: a panel that has already started does not see the new string.
    static void Store(const std::string& history) {
        Stored(); // makes the key
        app::DBFileManager::GetSingle().UpdateSetValue("Search", history);
    }
    // Builds the stored form, oldest first: Words(1, 3) gives "w1,w2,w3".
    static std::string Words(int first, int last) {
        std::string joined;
        for (int i = first; i <= last; ++i)
            joined += (joined.empty() ? "w" : ",w") + std::to_string(i);
        return joined;
    }

    PanelSerach& Open() {
        SceneObject* object = engine::Resources::Instantiate("Prefabs/ProductPanel/Panel_Sreach",
                                                             app::UIRoot::Instance()->Center.get());
        harness.Frame(); // started: the history is read
        return *object->GetComponent<PanelSerach>();
    }

    // The user types the word and presses Return.
    void Submit(PanelSerach& panel, const std::string& word) {
        panel.inputfile->SetText(word);
        // The key goes down for one frame and up for the next. Without the release the following
        // Submit would look like a key still held, and a held key submits once.
        engine::Input::SetKey(engine::KeyCode::Return, true);
        harness.Frame();
        engine::Input::SetKey(engine::KeyCode::Return, false);
        harness.Frame(); // dropped chips are gone
    }

    // The chips in the order shown.
    static std::vector<Chip> Chips(const PanelSerach& panel) {
        std::vector<Chip> chips;
        // The chips are siblings of Button_Tip, so the walk also meets objects that are not chips
        // in use; inactive ones and those without a SearchButton are skipped.
        const engine::Transform* holder = panel.Button_Tip->transform()->parent();
        for (int i = 0; i < holder->childCount(); ++i) {
            const SceneObject* chip = holder->GetChild(i)->gameObject();
            const auto* search = chip->GetComponent<app::SearchButton>();
            if (!chip->activeSelf() || !search) continue;
            chips.push_back({search->searchlabel, chip->GetComponentInChildren<engine::Text>()->text});
        }
        return chips;
    }
    // Takes words in history order and returns the chips in display order, label equal to word:
    // {"a", "b"} gives b, then a. Not for words long enough to be shortened.
    static std::vector<Chip> Plain(std::vector<std::string> words) {
        std::vector<Chip> chips;
        for (auto it = words.rbegin(); it != words.rend(); ++it)
            chips.push_back({*it, *it});
        return chips;
    }
    static std::vector<std::string> Range(int first, int last) {
        std::vector<std::string> words;
        for (int i = first; i <= last; ++i)
            words.push_back("w" + std::to_string(i));
        return words;
    }

    // Gives null while no viewer is open under the UI root.
    static app::LogPanel* Viewer() {
        return app::UIRoot::Instance()->gameObject()->GetComponentInChildren<app::LogPanel>();
    }
};

TEST_F(PanelSerachTest, WithoutHistoryTheFirstWordIsStoredAloneAndSearched) {
    PanelSerach& panel = Open();
    EXPECT_TRUE(Chips(panel).empty());
    EXPECT_EQ(Stored(), "");

    // An earlier search word in the filter shows that the submit replaces it.
    filter.Search("old");
    Submit(panel, "sofa");
    EXPECT_EQ(Stored(), "sofa");
    EXPECT_EQ(Chips(panel), Plain({"sofa"}));
    EXPECT_EQ(searched, std::vector<std::string>{"sofa"});
    EXPECT_EQ(filter.Search(), "sofa");
    EXPECT_EQ(panel.inputfile->text(), "");

    // An empty submit does nothing, whether the box or the keyboard sends it.
    Submit(panel, "");
    // Calls the box's handler directly, as the line before came in by the Return key. The counts
    // stay at the one search made with "sofa".
    panel.InputFieldonValueChanged("");
    EXPECT_EQ(searched.size(), 1u);
    EXPECT_EQ(Stored(), "sofa");
}

TEST_F(PanelSerachTest, ANewWordDropsTheOldestOfTenAndComesFirst) {
    Store(Words(1, 10));
    PanelSerach& panel = Open();
    EXPECT_EQ(Chips(panel), Plain(Range(1, 10)));

    Submit(panel, "w11");
    // Ten words are the limit, so w1 leaves as w11 is appended. The chips then run from w11 down
    // to w2.
    EXPECT_EQ(Stored(), Words(2, 11));
    EXPECT_EQ(Chips(panel), Plain(Range(2, 11)));
    EXPECT_EQ(panel.list.size(), 10u);
    EXPECT_FALSE(panel.list.contains("w1"));
    EXPECT_EQ(searched, std::vector<std::string>{"w11"});

    // The chips flow in rows once laid out; the chip area takes the rows' height.
    harness.Advance(0.6);
    EXPECT_GT(panel.msGrid->height, 0);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(*panel.msGrid->gameObject()).rect().height,
                    panel.msGrid->height);
}

TEST_F(PanelSerachTest, AWordAlreadyKeptIsSearchedWithoutChangingTheHistory) {
    Store(Words(1, 10));
    PanelSerach& panel = Open();
    Submit(panel, "w3");
    // The word keeps its old place as well: w3 is neither moved to the end of the history nor to
    // the front of the chips.
    EXPECT_EQ(Stored(), Words(1, 10));
    EXPECT_EQ(Chips(panel), Plain(Range(1, 10)));
    EXPECT_EQ(searched, std::vector<std::string>{"w3"});
    EXPECT_EQ(filter.Search(), "w3");
}

TEST_F(PanelSerachTest, ChipsCutLongWordsByCharactersAndSearchTheWholeWord) {
    const std::string chinese20 = "沙发椅子桌子柜子床垫灯具地毯窗帘镜子书架";
    const std::string ascii25 = "abcdefghijklmnopqrstuvwxy";
    // The limit is twenty characters, not bytes: twenty Chinese characters take 60 bytes and stay
    // whole, and one more brings the cut. In the last case "ab" uses two of the twenty places,
    // which leaves 18 characters of three bytes each.
    const struct {
        std::string word;
        std::string label;
    } cases[] = {
        {ascii25, "abcdefghijklmnopqrst..."},
        {ascii25.substr(0, 20), ascii25.substr(0, 20)},
        {chinese20, chinese20},
        {chinese20 + "沙", chinese20 + "..."},
        {"ab" + chinese20, "ab" + chinese20.substr(0, 18 * 3) + "..."},
    };
    PanelSerach& panel = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        Submit(panel, c.word);
        // Protects the call to front() on the next line, which must not run on an empty list.
        ASSERT_FALSE(Chips(panel).empty());
        EXPECT_EQ(Chips(panel).front(), (Chip{c.word, c.label}));
        // The chip is as wide as its label asks, and the grid is told so.
        SceneObject& chip = *panel.list.at(c.word)->gameObject();
        // The chip was found under its full word, not its label. Its width is the label's
        // preferred width plus 80, and the layout element must carry the same number.
        const float width = engine::RectTransform::Of(chip).rect().width;
        EXPECT_FLOAT_EQ(width, chip.GetComponentInChildren<engine::Text>()->preferredWidth() + 80);
        EXPECT_FLOAT_EQ(chip.GetComponent<engine::LayoutElement>()->preferredWidth, width);
    }

    const std::vector<Chip> before = Chips(panel);
    const std::string history = Stored();
    // Drops the five searches made by the submits, so that the one left comes from the chip.
    searched.clear();
    panel.list.at(ascii25)->gameObject()->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_EQ(searched, std::vector<std::string>{ascii25});
    EXPECT_EQ(filter.Search(), ascii25);
    // Searching from a chip leaves the order of the chips and the stored words alone.
    EXPECT_EQ(Chips(panel), before);
    EXPECT_EQ(Stored(), history);
}

TEST_F(PanelSerachTest, ViewerWordsShowTheLogsAndAreNeitherSearchedNorKept) {
    const std::filesystem::path logs = harness.dataFolder() / "data" / "log" / "httplog";
    std::filesystem::create_directories(logs);
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the panel reads it. The .md file must not turn up in the viewer.
    std::ofstream(logs / "20261201.txt") << "first\n";
    std::ofstream(logs / "20261202.txt") << "second\n";
    std::ofstream(logs / "notes.md") << "not a log";
    Store("sofa");
    PanelSerach& panel = Open();
    // Maps a word to a folder below the data folder. The three entries cover a folder with logs,
    // an empty path and a folder that does not exist; the last two open a viewer with empty text.
    panel.passwords = {{"#http", "log/httplog"}, {"#none", ""}, {"#missing", "log/modelloadlog"}};

    const struct {
        std::string word;
        std::string shown;
    } cases[] = {
        {"#http", "----------20261201.txt----------\n\nfirst\n----------20261202.txt----------\n\nsecond\n"},
        {"#none", ""},
        {"#missing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        Submit(panel, c.word);
        app::LogPanel* viewer = Viewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->contentlabel->text, c.shown);
        // Unlike a normal search, a viewer word stays in the box.
        EXPECT_EQ(panel.inputfile->text(), c.word);
        EXPECT_TRUE(searched.empty());
        EXPECT_EQ(Stored(), "sofa");
        EXPECT_EQ(Chips(panel), Plain({"sofa"}));
        // Viewer() returns a single viewer, so the old one has to be gone before the next word is
        // tried.
        engine::Destroy(viewer->gameObject());
        harness.Frame();
    }

    // A held key submits once: one viewer, however long it is held.
    panel.inputfile->SetText("#http");
    engine::Input::SetKey(engine::KeyCode::Return, true);
    // The key stays down for the whole 0.2 seconds; a submit on every frame would leave several
    // viewers to count.
    harness.Advance(0.2);
    engine::Input::SetKey(engine::KeyCode::Return, false);
    harness.Frame();
    EXPECT_EQ(app::UIRoot::Instance()->gameObject()->GetComponentsInChildren<app::LogPanel>().size(), 1u);
}

TEST_F(PanelSerachTest, AWordWithACommaIsSearchedButNotKept) {
    Store("sofa");
    PanelSerach& panel = Open();
    // The comma separates words in the history, so keeping this one would bring it back as "red"
    // and "blue" on the next read.
    Submit(panel, "red,blue");
    EXPECT_EQ(searched, std::vector<std::string>{"red,blue"});
    EXPECT_EQ(filter.Search(), "red,blue");
    EXPECT_EQ(Stored(), "sofa");
    EXPECT_EQ(Chips(panel), Plain({"sofa"}));
}

TEST_F(PanelSerachTest, TheHistoryIsReadWithoutRepeatsAndAtMostTenWords) {
    // Has empty entries at both ends and in the middle, and repeats of w1, w2 and w3. Taking first
    // occurrences leaves w1 to w12, and the first ten of those are used, so w11 and w12 are
    // dropped although they are newer.
    Store(",w1,w2,w1,," + Words(2, 12) + ",w3,");
    PanelSerach& panel = Open();
    EXPECT_EQ(panel.tips, Range(1, 10));
    EXPECT_EQ(Chips(panel), Plain(Range(1, 10)));

    // The next new word keeps ten and writes the history clean.
    Submit(panel, "new");
    std::vector<std::string> kept = Range(2, 10);
    kept.push_back("new");
    // The new word pushes out w1, and the string is written from the cleaned list, without the
    // stray commas and repeats.
    EXPECT_EQ(Stored(), Words(2, 10) + ",new");
    EXPECT_EQ(Chips(panel), Plain(kept));
}

TEST_F(PanelSerachTest, CancelAnnouncesAnEmptySearchAndKeepsTheFilterAndTheBox) {
    PanelSerach& panel = Open();
    filter.Search("lamp");
    panel.inputfile->SetText("half typed");
    panel.Button_Cancle->onClick.Raise();
    // Listeners hear an empty word although the filter still holds "lamp", so they cannot rely on
    // the two being equal after a cancel.
    EXPECT_EQ(searched, std::vector<std::string>{""});
    EXPECT_EQ(filter.Search(), "lamp");
    EXPECT_EQ(panel.inputfile->text(), "half typed");
}

TEST_F(PanelSerachTest, WithoutAListenerAWordIsKeptButTheFilterStays) {
    // Removes the listener added by the constructor. The history is then still written, but the
    // filter's search word is left as it was.
    filter.OnSearch.Clear();
    PanelSerach& panel = Open();
    filter.Search("lamp");
    Submit(panel, "sofa");
    EXPECT_EQ(filter.Search(), "lamp");
    EXPECT_EQ(Stored(), "sofa");
}

} // namespace
