/*
 * Walks a shared list of products one by one, sends the request that fits each product's type and
 * merges the reply into that product. Run resets the shared state and hands back the Loop
 * coroutine, which sets the current index and closes the finish gate before sending. Reply fills
 * the product at that index and reopens the gate, so the index may move on only after the reply
 * has come.
 */
#include "session/ProductCompletion.h"

#include "session/ProductInfoReply.h"
#include "shell/ExtensionMethods.h"

#include <utility>

namespace app {

engine::Routine ProductCompletion::Run(Products products, NewRequest newRequest, engine::Event<>& finished) {
    // The new number makes Reply ignore answers to an earlier run, which would otherwise fill the
    // wrong product and open the gate early.
    ++run_;
    finish = true;
    completing_.reset();
    products_ = std::move(products);
    return Loop(run_, std::move(newRequest), finished);
}

engine::Routine ProductCompletion::Loop(int run, NewRequest newRequest, engine::Event<>& finished) {
    const auto gates = [this] { return finish && itemFinish; };
    // The weak pointer is tested before this is used, because a reply can come after the object is
    // gone.
    const auto answer = [this, run, alive = std::weak_ptr<bool>(alive_)](bool spu) {
        return [this, run, alive, spu](const Json* value) {
            if (!alive.expired()) Reply(run, value, spu);
        };
    };
    for (std::size_t i = 0; i < products_->size(); ++i) {
        co_await engine::Until{gates};
        // Closed before sending, so that a reply arriving inside the call can still open it.
        finish = false;
        completing_ = i;
        const ProductItemData& item = (*products_)[i];
        if (item.type == "sku")
            newRequest()->getWebSkuInfo([](int) {}, answer(false), item.id);
        else if (item.type == "spu")
            newRequest()->getarobj([](int) {}, answer(true), item.id,
                                   item.order() ? *item.order() : Json::object());
        else
            finish = true;
        co_await engine::Until{gates};
    }
    completing_.reset();
    // Cleared before it runs: each editor start subscribes anew.
    const engine::Event<> done = std::exchange(finished, {});
    done.Raise();
}

ProductItemData* ProductCompletion::Current() const {
    return products_ && completing_ && *completing_ < products_->size() ? &(*products_)[*completing_]
                                                                        : nullptr;
}

void ProductCompletion::Reply(int run, const Json* value, bool spu) {
    if (run != run_) return;
    if (ProductItemData* item = Current()) {
        if (spu)
            ProductInfoReply::AppendPlatformUnits(ExtensionMethods::GetHashtable(value, "platforms"), *item);
        else
            ProductInfoReply::AppendUnits(ExtensionMethods::GetHashtable(value, "obj_files"), *item);
        const engine::Vector3 size = ProductInfoReply::ReadSize(value);
        if (size != engine::Vector3()) {
            item->Size = size;
            item->Sizetype = SizeType::Sku_Spu;
        }
    }
    // A null reply also gets here, so a failed request leaves the product as it was and the loop
    // goes on.
    finish = true;
}

} // namespace app
