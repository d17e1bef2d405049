#pragma once

#include "engine/math/Vector2.h"
#include "engine/platform/MouseTouches.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine::host {

// How the screen sits in its window: scaled down, never up, to fit the desktop's usable area.
struct WindowFit {
    int screenWidth = 0;
    int screenHeight = 0;
    float scale = 1;
    int width = 0; // the window's size in pixels
    int height = 0;

    static WindowFit For(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight);
    // The screen point (origin bottom left) at the centre of window pixel (x, y) (origin top left).
    Vector2 ToScreen(int x, int y) const;
};

// The desktop window that shows the screen: the mouse becomes touches (MouseTouches), the keys
// Input knows reach it, F12 asks for a snapshot. Main thread only.
class Window {
  public:
    // Whether a display is named: DISPLAY or WAYLAND_DISPLAY set.
    static bool DisplayNamed();
    // A window for a screen of this size; null, with the reason logged, when none can be made.
    static std::unique_ptr<Window> Open(const std::string& title, int screenWidth, int screenHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands the events that arrived since the last call to Input. Once per frame, before it runs.
    void PumpEvents();
    // The window was closed (or the process asked to stop).
    bool closeRequested() const { return closed_; }
    // Whether F12 was pressed since the last call.
    bool TakeSnapshotRequest();
    // Shows a picture of the screen (rows bottom up) scaled to the window. An empty picture leaves
    // the window as it is; one of another size than the screen is refused with an error.
    void Present(const Texture2D& screen);

    const WindowFit& fit() const { return fit_; }
    // The window's own id, for events made up by tests.
    unsigned id() const;

  private:
    Window(SDL_Window* window, WindowFit fit);
    void Handle(const SDL_Event& event);

    SDL_Window* window_;
    WindowFit fit_;
    MouseTouches mouse_;
    bool closed_ = false;
    bool snapshot_ = false;
};

} // namespace engine::host
