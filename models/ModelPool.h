#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "session/ProductItemData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace app {

// The record of a failed or flawed assembly, for the log "modelerrlog".
struct ModelErrBean {
    std::string id;
    std::string errtype; // "badpic", "overtime" or "badmodel"
    std::string loadingtime;
    std::optional<std::vector<std::string>> finishedobj;
    std::optional<std::string> badobj;

    nlohmann::ordered_json ToJson() const;
    void WriteLog() const;
};

// The scene's model assembly queue. Every product entering the room gets a placeholder box at once;
// then its model is assembled, one product at a time, a bounded number of units in parallel, and
// the product is shown, or a warning holds the queue until the user releases it. Main thread only.
class ModelPool : public engine::Component {
  public:
    using Product = std::shared_ptr<ProductItemData>;

    bool firstTime = true;
    static ModelPool* Instance();
    bool Exe = false;
    // The product in flight at activeIndex - 1, the waiting ones after it.
    std::vector<Product> ProductItemDatas;
    std::int32_t Limit = 10;
    // Every placeholder of the scene by uid; entries stay.
    std::map<std::int64_t, engine::Ref<engine::Transform>> TheBlueBox;
    std::int32_t activeIndex = 0;
    engine::Ref<engine::Transform> theFirstProduct;
    std::int32_t overtimeval = 60;

    engine::Transform* CreateBlueBox(const Product& product);
    void CreateBlueBox(const std::vector<Product>& products);
    // Queues the product directly behind the one in flight; its placeholder must exist.
    void AddDaata(Product product);
    // A stored design: copies of the records, fewest units first, each with its placeholder, become
    // the queue. The caller's list is left as it is.
    void AddDaata(const std::vector<ProductItemData>& products);
    void RemoveDaata(std::int64_t uid);
    // Cancels the product: in flight, its assembly stops and it leaves the queue; waiting, it is
    // taken out. Units already started finish on their own, unheard.
    void StopObjfile(std::int64_t uid);
    void StopAll() { StopAllRoutines(); }

    engine::Routine CheckTask();
    engine::Routine InitOBJFILE(Product product, std::function<void(std::int64_t uid)> done);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct Assembly;
    // Starts the runner unless one is active.
    void RunQueue();
    // The box collider and the visual box after the size; the placement types past wall take the
    // ceiling's values when asked.
    static void FitBox(engine::Transform& placeholder, const ProductItemData& product, bool othersAsCeiling);
    void Show(engine::Transform& placeholder, const ProductItemData& product, const std::string& seconds);
    void Discard(engine::Ref<engine::Transform> placeholder);
    void OnTipClosed();

    engine::RoutineHandle Objfile = 0;
    bool goon = true;
};

} // namespace app
