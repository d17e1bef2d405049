#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "session/Interface.h"
#include "session/ProductItemData.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace app {

// Completes the design's products one request at a time: each sku or spu product gets its model
// units and size from its description, then the finished event is raised once and cleared. Two
// gates hold the loop: finish is false while a product's request is outstanding, itemFinish while
// something else (a resource fetch) asks it to wait. Replies of an earlier run are dropped.
class ProductCompletion {
  public:
    using Json = Interface::Json;
    using Products = std::shared_ptr<std::vector<ProductItemData>>;
    using NewRequest = std::function<std::shared_ptr<Interface>()>;

    bool finish = true;
    bool itemFinish = true;

    // Starts a new run, dropping the replies of the one before; the routine is the run.
    engine::Routine Run(Products products, NewRequest newRequest, engine::Event<>& finished);
    // The product being completed; none between products.
    ProductItemData* Current() const;

  private:
    engine::Routine Loop(int run, NewRequest newRequest, engine::Event<>& finished);
    // The units and size of the product being completed, from its sku or spu reply.
    void Reply(int run, const Json* value, bool spu);

    Products products_;
    std::optional<std::size_t> completing_;
    int run_ = 0;
    // Replies that arrive once this is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace app
