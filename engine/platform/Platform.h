#pragma once

namespace engine {

// The platforms the system's code tells apart; `Other` stands for every platform it does not name.
enum class PlatformId {
    Android,
    IPhonePlayer,
    WindowsPlayer,
    MacOSPlayer,
    WebGLPlayer,
    WindowsEditor,
    MacOSEditor,
    Other
};

// Reports the phone platform the product shipped on, so platform branches take the product's path here.
class Platform {
  public:
    static PlatformId Current();
    static void Set(PlatformId platform);

    // Sets the platform for a scope and restores the previous one (tests run every branch with it).
    class Override {
      public:
        explicit Override(PlatformId platform);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

      private:
        PlatformId previous;
    };
};

} // namespace engine
