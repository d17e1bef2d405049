#pragma once

#include "catalogue/ProductPanel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "scenes/ScrollViewRuler.h"
#include "shell/MStartCoroutine.h"
#include "shell/StartCoroutineManager.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace app {

// The developers' launcher: buttons that switch into the product's scenes or run one piece of
// product code by itself. What it prints goes to the debug log.
class DravelMain : public engine::Component {
  public:
    // Scene-set values the product-detail and dialog tests pass on.
    std::string param1, param2, param3, param4;
    engine::Ref<engine::SceneObject> UIButtons;
    engine::Ref<engine::Button> Button_Close, Button_AddModel, Button_BoxTest, Button_AR, Button_LZ_Test;
    // The ruler the ruler button opened last, or none.
    engine::Ref<ScrollViewRuler> scrollViewRuler;
    engine::Ref<engine::Button> Button_ScrollViewRuler_Show, Button_ScrollViewRuler_Change;
    engine::Ref<engine::Button> Button_ProductPanel, Button_StartCoroutineManager, Button_RelatedGoods,
        Button_ProductDetailInfo, Button_MessageNoTitle, Button_MessageInput;
    // The catalogue panel the catalogue button opened, or none.
    engine::Ref<ProductPanel> productPanel;
    // Scene-set: carries the product outline.
    engine::Ref<engine::SceneObject> ScanTip;
    // Settings of the decompression test: the retailer's API server and the stored name of one
    // product's OBJ file; by default from ROOMDESIGN_LZ_TEST_SERVER and ROOMDESIGN_LZ_TEST_FILE.
    std::string lzServer = DefaultLzServer();
    std::string lzFileName = DefaultLzFileName();
    // The related-goods test's product and its third-level category.
    std::string relatedGoodsId = "5f2a9c1e7b3d4a0012e8c6f1";
    std::string relatedGoodsClassify = "B22";
    // The decompressed text of the last decompression test.
    std::string result;
    // The routine-runner test's counter.
    int num = 0;

    static std::string DefaultLzServer();
    static std::string DefaultLzFileName();

    void OnClose();
    void OnAddModel();
    void OnBoxTest();
    void OnDravelAR();
    void OnLZ_Test();
    void OnButton_ScrollViewRuler();
    void OnButton_ScrollViewRuler_Change();
    void OnButton_ProductPanel();
    void OnStartCoroutineManager();
    void OnRelatedGoods();
    // The related-goods pick: logs the picked tile's product name; nothing without a tile.
    void OnSelectProductItem(const std::any& obj);
    void OnProductDetailInfo();
    void OnMessageNoTitle();
    void OnMessageInput();

  protected:
    void Start() override;

  private:
    engine::Routine lztest();
    StepRoutine TestMStartCoroutine();

    // The routine-runner tests started, kept so that their Finished still reaches this launcher.
    std::vector<std::shared_ptr<MStartCoroutine>> runs_;
};

} // namespace app
