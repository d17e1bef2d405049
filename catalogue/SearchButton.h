#pragma once

#include "engine/core/Component.h"

#include <string>

namespace app {

// A search-history chip: a tap searches for its whole word again, whatever its label shows.
class SearchButton : public engine::Component {
  public:
    std::string searchlabel;

    // Sets the catalogue's search filter to the word and announces it, when anyone listens.
    static void Search(const std::string& word);

    void Init(std::string word) { searchlabel = std::move(word); }
    void OnClick() { Search(searchlabel); }

  protected:
    // Binds the chip's own button.
    void Start() override;
};

} // namespace app
