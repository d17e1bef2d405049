#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "session/Interface.h"
#include "session/LocalDataBean.h"

#include <functional>
#include <vector>

namespace app {

// Writes the editor's local draft: once from the design as loaded, then every minute of real time
// from the placed products, until the design is saved or the user quits.
class AutoSaveController : public engine::Component {
  public:
    static constexpr float kPeriod = 60; // seconds of real time

    static AutoSaveController* Instance() { return s_instance.get(); }

    // Real time of the last save; far ahead until the first one.
    float m_time = 100000;
    // Periodic saving is on.
    bool begin = false;
    // The placed products at the time of a save; the editor scene sets it.
    std::function<std::vector<PlacedProduct>()> placedProducts;

    // The draft from the design's products as loaded; starts periodic saving.
    void SaveLocalDataFirst();
    // The draft from the placed products.
    void SaveLocalData();
    // Restarts the period and deletes the draft.
    void ResetSaveData();

  protected:
    void Awake() override;
    void Update() override;

  private:
    // The record with the design's identity filled in.
    LocalDataBean Draft() const;
    // Through a temporary file, so that a write cut short leaves the previous draft whole.
    void Write(const LocalDataBean& draft) const;

    static inline engine::Ref<AutoSaveController> s_instance;
};

} // namespace app
