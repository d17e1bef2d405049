#pragma once

#include <memory>

namespace engine {

class Runtime;

// Base of scene objects and components: shared ownership for Ref<T>, and the destroyed mark
// that makes every Ref read empty once the end-of-frame destroy has run.
class Object : public std::enable_shared_from_this<Object> {
  public:
    virtual ~Object() = default;
    Object& operator=(const Object&) = delete;

    bool destroyed() const { return destroyed_; }

  protected:
    Object() = default;
    // Copies (for Instantiate) start life fresh: not destroyed, not queued.
    Object(const Object&) : std::enable_shared_from_this<Object>() {}

  private:
    friend class Runtime;
    friend void Destroy(Object*);
    bool destroyed_ = false;
    bool destroyQueued_ = false;
};

// Destroys a scene object (with its children) or a component at the end of the frame; repeating
// the call, or passing null, is harmless.
void Destroy(Object* target);

} // namespace engine
