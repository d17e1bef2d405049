/*
 * Passes routines to two separate host components, one general and one internal, each created on
 * first request and then cached. The static post functions look the host up through Instance and
 * start the routine there.
 */
#include "framework/threading/CoroutineManager.h"

#include "framework/GlobalData.h"

#include <utility>

namespace Nubo {

CoroutineManager* CoroutineManager::Instance() {
    // An empty reference leads to another creation attempt on the next call, so callers must
    // accept null.
    if (!s_instance) s_instance = GlobalData::CreateChildOfRoot<CoroutineManager>("CoroutineManager");
    return s_instance.get();
}

void CoroutineManager::PostCoroutine(engine::Routine routine) {
    if (CoroutineManager* host = Instance()) host->EnqCoroutine(std::move(routine));
}

void CoroutineManager::EnqCoroutine(engine::Routine routine) {
    StartRoutine(std::move(routine));
}

CoroutineManager* InternalCoroutineManager::Instance() {
    if (!s_instance) {
        s_instance = GlobalData::CreateChildOfRoot<CoroutineManager>("InternalCoroutineManager");
        // Set only at creation, so a later SetMaxCoroutineCount is not overwritten by further
        // lookups.
        if (s_instance) s_instance->maxCoroutineCount = 15;
    }
    return s_instance.get();
}

int InternalCoroutineManager::MaxCoroutineCount() {
    const CoroutineManager* host = Instance();
    return host ? host->maxCoroutineCount : 0;
}

void InternalCoroutineManager::SetMaxCoroutineCount(int count) {
    if (CoroutineManager* host = Instance()) host->maxCoroutineCount = count;
}

void InternalCoroutineManager::PostCoroutine(engine::Routine routine) {
    if (CoroutineManager* host = Instance()) host->EnqCoroutine(std::move(routine));
}

} // namespace Nubo
