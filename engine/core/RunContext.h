#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace engine {

// The state of one run that lives outside scene objects: managers, registries, request queues and the
// class-wide values of the layers above. Each kind is made on first use and destroyed, last made first,
// when the runtime ends, so a run never sees what an earlier one left behind (an earlier run's requests
// answered in the next one); what is made while no runtime runs belongs to the next one. Get may be
// called from any thread; the reference stays valid until the context is cleared, which happens only
// once the run's workers are done with it.
class RunContext {
  public:
    // A kind whose constructor is private names RunContext its friend.
    template <class T> static T& Get() {
        return *static_cast<T*>(Find(
            typeid(T), [] { return static_cast<void*>(new T()); },
            [](void* object) { delete static_cast<T*>(object); }));
    }

    // Destroys every kind, last made first; what their destructors make is destroyed too.
    static void Clear();

  private:
    static void* Find(std::type_index type, void* (*make)(), void (*destroy)(void*));
};

} // namespace engine
