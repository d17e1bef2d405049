/*
 * Keeps the load timings of one product on a scene object of its own; the model queue clears them
 * before each product.
 */
#include "models/LoadModelLogTool.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace app {
namespace {

engine::Ref<LoadModelLogTool> s_instance;

} // namespace

void dataBean::Init(std::string mname, float msize, float mloadtime) {
    name = std::move(mname);
    size = msize;
    loadtime = mloadtime;
}

LoadModelLogTool* LoadModelLogTool::Instance() {
    // Also true once the object has been destroyed, so a fresh one is then made.
    if (!s_instance)
        s_instance = engine::SceneObject::Create("LoadModelLogTool")->AddComponent<LoadModelLogTool>();
    return s_instance.get();
}

void LoadModelLogTool::CleanData() {
    modelname.clear();
    totaltime.clear();
    modelmesh.clear();
    modelpic.clear();
    modelmeshtrans.clear();
}

} // namespace app
