#pragma once

#include "catalogue/BrandItemGroup.h"
#include "catalogue/LiefStyleItemPanel.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <array>
#include <functional>
#include <string>

namespace app {

// The pop-up on which the catalogue's brand and, within it, lifestyle are chosen. Made anew for
// each opening and destroyed on close.
class PanelBrandLiefStyle : public engine::Component {
  public:
    std::string g_brand;
    std::string g_lifestyle;
    std::string g_lifestyle_pkey;
    engine::Ref<engine::Text> brand;
    engine::Ref<engine::Text> lifeStyle;
    engine::Ref<BrandItemGroup> brandItemGroup;
    engine::Ref<LiefStyleItemPanel> liefStyleItemPanel;
    engine::Ref<engine::ScrollRect> scrollRect; // its content holds both blocks
    engine::Ref<engine::Button> BtnClose;
    std::function<void(const std::string& brand, const std::string& lifestyle, bool isExe)> OnCloseEvent;
    bool isExe = false;
    float top = 0; // the brand block's lower offset

    void InitBrand();
    void InitLifeStyle();
    void ChangeLifeStyle();
    void OnBrandChange(const std::string& b);
    void OnLifeStyleChange(const std::array<std::string, 2>& choice);
    void OnClose();

  protected:
    void OnEnable() override;
    // Builds from the filter taken when shown.
    void Start() override;
    void OnDisable() override;

  private:
    void SizeContent(float width, float height);

    engine::Event<std::string>::Id brandListening_ = 0;
    engine::Event<std::array<std::string, 2>>::Id lifeStyleListening_ = 0;
};

} // namespace app
