#pragma once

#include "catalogue/SubmitInputField.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "shell/MSGrid.h"
#include "shell/RoundRect.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The catalogue's search sub-panel: a text box, a cancel button and chips of the search history,
// newest first. The history lives in the local cache index under "Search", its words oldest first
// and joined with ",". A few words set with the panel open a viewer of the app's log files instead
// of searching. Searches are announced only through ProductCategoryManager::OnSearch.
class PanelSerach : public engine::Component {
  public:
    static constexpr const char* kHistoryKey = "Search";
    static constexpr std::size_t kChipCharacters = 20;

    // A log-viewer word and the log folder under the data folder it shows; none shows nothing.
    struct Password {
        std::string word;
        std::string folder;
    };

    engine::Ref<SubmitInputField> inputfile;
    engine::Ref<engine::Button> Button_Cancle;
    engine::Ref<engine::Button> Button_Tip; // the chip template; its parent holds the chips
    std::map<std::string, engine::Ref<RoundRect>, std::less<>> list;
    engine::Ref<MSGrid> msGrid;
    std::string strtip;
    std::vector<std::string> tips; // oldest first
    int limit = 10;
    std::vector<Password> passwords;

    // The submit: opens the log viewer for a viewer word; otherwise records a new word and searches.
    // A word holding "," is searched but not recorded, since it would split the stored history.
    void InputFieldonValueChanged(const std::string& text);
    // Opens the log viewer when the text is a viewer word; whether it did.
    bool SecretHandler(const std::string& text);
    // Announces an empty search: the catalogue closes the panel and keeps the search in force.
    void OnCancle();
    // Reads the stored history, without repeats and at most `limit` words, and makes its chips.
    void InitTips();
    // Makes the chip of a word as the first chip.
    void InitItem(const std::string& word);

    // A chip's label: the word, cut after kChipCharacters characters with "...".
    static std::string ChipText(std::string_view word);

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    std::size_t Limit() const;
    void Record(const std::string& word);
    void OnSortFinish();

    bool started_ = false;
};

} // namespace app
