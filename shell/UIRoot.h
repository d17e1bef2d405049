#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace app {

// The root canvas of a scene: the parent of its dialogs, toasts and panels, and the carrier of
// the loading veil. Built from the template "Prefabs/UIRoot".
class UIRoot : public engine::Component {
  public:
    // The one created last; empty once it has gone with its scene.
    static UIRoot* Instance();

    engine::Ref<engine::Transform> Top;
    engine::Ref<engine::Transform> Center;
    engine::Ref<engine::Image> Image;
    engine::Ref<engine::Transform> LoadingImage;

    // Raised with the flag on every set, also when it does not change.
    engine::Event<bool> xuanfuAnNiu_Show;

    // Whether the editor's floating button group is shown.
    bool XuanfuAnNiuShow() const { return xuanfuAnNiuShow; }
    void SetXuanfuAnNiuShow(bool show);

  protected:
    void Awake() override;

  private:
    bool xuanfuAnNiuShow = true;
};

} // namespace app
