#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Nubo {

// A routine host: frame-stepped routines of objects that are not components run on it. It lives
// under the framework root, so its routines survive scene loads.
class CoroutineManager : public engine::Component {
  public:
    // Kept as a setting; routines start at once whatever it says.
    int maxCoroutineCount = 10;

    // The host "CoroutineManager", created under the root on first use; none once quitting.
    static CoroutineManager* Instance();
    // EnqCoroutine on Instance; the routine is dropped when there is no host.
    static void PostCoroutine(engine::Routine routine);

    // Starts the routine on this host at once.
    void EnqCoroutine(engine::Routine routine);
    // Started routines are not counted.
    int NowCount() const { return 0; }

  private:
    static inline engine::Ref<CoroutineManager> s_instance;
};

// The second routine host, used by the framework's own download and resource routines.
class InternalCoroutineManager {
  public:
    // The host "InternalCoroutineManager", created under the root on first use with a
    // maxCoroutineCount of 15; none once quitting.
    static CoroutineManager* Instance();
    // That host's setting; 0 when there is no host.
    static int MaxCoroutineCount();
    static void SetMaxCoroutineCount(int count);
    static void PostCoroutine(engine::Routine routine);

  private:
    static inline engine::Ref<CoroutineManager> s_instance;
};

} // namespace Nubo
