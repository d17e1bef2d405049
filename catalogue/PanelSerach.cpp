/*
 * Turns submitted text into a catalogue search and keeps the history in three matching forms: tips
 * in order, list with the chip of each word, and strtip as the stored string. Start binds the
 * input and builds the chips from the store. A submitted text goes first to SecretHandler; if that
 * declines, a new word passes through Record, which drops the oldest at the limit, adds a chip and
 * saves, and then SearchButton::Search runs. The grid calls OnSortFinish back to fit its height
 * and round the chips.
 */
#include "catalogue/PanelSerach.h"

#include "catalogue/SearchButton.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "session/DBFileManager.h"
#include "session/ProductCategoryManager.h"
#include "session/ResourceManager.h"
#include "shell/LogPanel.h"
#include "shell/UIRoot.h"

#include <algorithm>

namespace app {

void PanelSerach::Start() {
    const engine::Ref<PanelSerach> self(this);
    if (inputfile)
        inputfile->OnEditorFinish = [self](const std::string& text) {
            if (self) self->InputFieldonValueChanged(text);
        };
    if (Button_Cancle)
        Button_Cancle->onClick.Add([self] {
            if (self) self->OnCancle();
        });
    InitTips();
    if (msGrid)
        msGrid->OnSortFinish = [self] {
            if (self) self->OnSortFinish();
        };
    // Until this is set OnEnable skips its sort; InitTips has asked for the first one itself.
    started_ = true;
}

void PanelSerach::OnEnable() {
    if (started_ && msGrid) msGrid->SortItem();
}

std::size_t PanelSerach::Limit() const {
    // A negative limit counts as 0; cast directly it would become a huge one.
    return static_cast<std::size_t>(std::max(limit, 0));
}

void PanelSerach::InitTips() {
    strtip = DBFileManager::GetSingle().GetSetValue(kHistoryKey);
    tips.clear();
    // Splits on commas: "sofa,,lamp,sofa" gives sofa and lamp, as the empty piece and the repeat
    // are skipped. At the last piece find returns npos, which min turns into the size, 15, so
    // begin becomes 16 and the loop ends.
    for (std::size_t begin = 0; begin <= strtip.size();) {
        const std::size_t end = std::min(strtip.find(',', begin), strtip.size());
        std::string word = strtip.substr(begin, end - begin);
        begin = end + 1;
        if (word.empty() || std::ranges::find(tips, word) != tips.end()) continue;
        if (tips.size() >= Limit()) break;
        tips.push_back(std::move(word));
    }
    // Oldest first, since InitItem puts each chip at the front: the newest ends up leading.
    for (const std::string& word : tips)
        InitItem(word);
    if (msGrid) msGrid->SortItem();
}

std::string PanelSerach::ChipText(std::string_view word) {
    if (engine::CharacterCount(word) <= kChipCharacters) return std::string(word);
    return std::string(engine::FirstCharacters(word, kChipCharacters)) + "...";
}

void PanelSerach::InitItem(const std::string& word) {
    if (!Button_Tip) {
        engine::Debug::LogError("PanelSerach: no chip template, the word \"" + word + "\" shows no chip");
        return;
    }
    engine::SceneObject* chip =
        engine::Instantiate(*Button_Tip->gameObject(), Button_Tip->transform()->parent());
    chip->name = word;
    chip->SetActive(true);
    if (auto* label = chip->GetComponentInChildren<engine::Text>()) label->text = ChipText(word);
    engine::RectTransform& area = engine::RectTransform::Of(*chip);
    // The label has just changed, so the layout must be redone before the width is read.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(area);
    // The flow grid places chips by the width they ask for.
    if (auto* size = chip->GetComponent<engine::LayoutElement>()) size->preferredWidth = area.rect().width;
    chip->transform()->SetAsFirstSibling();
    list[word] = chip->GetComponent<RoundRect>();
    chip->AddComponent<SearchButton>()->Init(word);
}

void PanelSerach::InputFieldonValueChanged(const std::string& text) {
    // A viewer word ends here, neither recorded nor searched, and its text is left in the box.
    if (SecretHandler(text) || text.empty()) return;
    if (text.find(',') != std::string::npos)
        engine::Debug::LogWarning("PanelSerach: \"" + text +
                                  "\" holds a \",\" and would split the history; it is searched, not kept");
    else if (std::ranges::find(tips, text) == tips.end())
        Record(text);
    SearchButton::Search(text);
    if (inputfile) inputfile->SetText("");
}

void PanelSerach::Record(const std::string& word) {
    // With a limit of 10 the eleventh word pushes out tips.front(). The empty test guards front()
    // when the limit is 0.
    if (!tips.empty() && tips.size() >= Limit()) {
        const auto oldest = list.find(tips.front());
        if (oldest != list.end()) {
            // The chip's object goes together with its list entry, so OnSortFinish no longer
            // visits it.
            if (oldest->second) engine::Destroy(oldest->second->gameObject());
            list.erase(oldest);
        }
        tips.erase(tips.begin());
    }
    tips.push_back(word);
    InitItem(word);
    strtip.clear();
    for (const std::string& tip : tips)
        strtip += (strtip.empty() ? "" : ",") + tip;
    if (msGrid) msGrid->SortItem();
    DBFileManager::GetSingle().UpdateSetValue(kHistoryKey, strtip);
}

bool PanelSerach::SecretHandler(const std::string& text) {
    const auto found = std::ranges::find(passwords, text, &Password::word);
    if (found == passwords.end()) return false;
    std::string content;
    if (!found->folder.empty())
        for (const auto& [name, log] : ResourceManager::ReadAllFile(found->folder))
            content += "----------" + name + "----------\n\n" + log;
    const UIRoot* root = UIRoot::Instance();
    LogPanel::Show(content, root ? root->transform() : nullptr);
    return true;
}

void PanelSerach::OnCancle() {
    ProductCategoryManager::Instance().OnSearch.Raise("");
}

void PanelSerach::OnSortFinish() {
    if (msGrid)
        engine::RectTransform::Of(*msGrid->gameObject())
            .SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, msGrid->height);
    for (auto& [word, corners] : list)
        if (corners) corners->SetRadius();
}

} // namespace app
