/*
 * Connects an SDL window to the engine in both directions. PumpEvents drains SDL's queue through
 * Handle, which passes keys to Input and the mouse to mouse_, while Present copies a finished
 * picture onto the window's surface. Both rely on fit_, set once in Open: the picture is scaled
 * down by it and mouse positions are scaled back up. Close and F12 just set flags, which the owner
 * has to ask for.
 */
#include "engine/host/Window.h"

#include "engine/core/Debug.h"
#include "engine/platform/Input.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

namespace engine::host {
namespace {

// Room left on the desktop for the window's title bar.
constexpr int kTitleBar = 40;

// The table serves both the lookup of a pressed key and the release of all keys when the focus is
// lost, so a key added here gets both.
constexpr std::array<std::pair<SDL_Keycode, KeyCode>, 9> kKeys{{
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_KP_ENTER, KeyCode::Return},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_h, KeyCode::H},
    {SDLK_k, KeyCode::K},
    {SDLK_l, KeyCode::L},
    {SDLK_w, KeyCode::W},
}};

std::optional<KeyCode> KeyFor(SDL_Keycode key) {
    for (const auto& [sdl, code] : kKeys)
        if (sdl == key) return code;
    return std::nullopt;
}

// SDL numbers the middle button before the right one, hence a mapping instead of a subtraction.
// Other buttons give -1, which Handle ignores.
int ButtonFor(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

Modifiers HeldModifiers() {
    const SDL_Keymod mod = SDL_GetModState();
    return {(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0};
}

// A variable set to the empty string counts as not set.
bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

} // namespace

// The tighter direction decides, which keeps the proportions: a 2000 x 1000 screen on a 1000 x 800
// desktop has ratios 0.5 and 0.8, so the scale is 0.5 and the window 1000 x 500. A desktop size
// below 1 is taken as 1, so the scale stays above zero and ToScreen can divide by it.
WindowFit WindowFit::For(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight) {
    WindowFit fit{screenWidth, screenHeight, 1, screenWidth, screenHeight};
    if (screenWidth <= 0 || screenHeight <= 0) return fit;
    const float across = static_cast<float>(std::max(desktopWidth, 1)) / static_cast<float>(screenWidth);
    const float down = static_cast<float>(std::max(desktopHeight, 1)) / static_cast<float>(screenHeight);
    fit.scale = std::min({1.0f, across, down});
    fit.width = std::max(1, static_cast<int>(static_cast<float>(screenWidth) * fit.scale));
    fit.height = std::max(1, static_cast<int>(static_cast<float>(screenHeight) * fit.scale));
    return fit;
}

// With scale 0.5 and a screen 1000 high, window pixel (0, 0) has its centre at 0.5, which is 1 on
// the screen, so the result is (1, 999). The half pixel keeps points off the screen's very edge.
Vector2 WindowFit::ToScreen(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f) / scale,
            static_cast<float>(screenHeight) - (static_cast<float>(y) + 0.5f) / scale};
}

bool Window::DisplayNamed() {
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

std::unique_ptr<Window> Window::Open(const std::string& title, int screenWidth, int screenHeight) {
    if (!DisplayNamed()) {
        Debug::LogError("no window: no display is named (DISPLAY and WAYLAND_DISPLAY are unset)");
        return nullptr;
    }
    if (screenWidth <= 0 || screenHeight <= 0) {
        Debug::LogError("no window: the screen has no size");
        return nullptr;
    }
    // Only the named displays: SDL would otherwise fall back to an invisible window. A driver set
    // in SDL_VIDEODRIVER still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER,
                Named("WAYLAND_DISPLAY") ? (Named("DISPLAY") ? "wayland,x11" : "wayland") : "x11");
    // The window shows a picture that is drawn already: a plain framebuffer, no GL context of SDL's
    // own beside the renderer's.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogError(std::string("no window: the display could not be opened: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Rect desktop{0, 0, screenWidth, screenHeight};
    // When the usable area is unknown, the title bar's height is added so that the subtraction
    // below cancels it and the scale comes out as 1.
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = {0, 0, screenWidth, screenHeight + kTitleBar};
    const WindowFit fit = WindowFit::For(screenWidth, screenHeight, desktop.w, desktop.h - kTitleBar);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          fit.width, fit.height, SDL_WINDOW_SHOWN);
    if (!window) {
        Debug::LogError(std::string("no window: SDL could not make one: ") + SDL_GetError());
        // SDL counts the inits of a subsystem, so this path gives back the one made above. Once a
        // Window exists, its destructor does that.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<Window>(new Window(window, fit));
}

Window::Window(SDL_Window* window, WindowFit fit) : window_(window), fit_(fit) {}

Window::~Window() {
    mouse_.Cancel();
    // The window goes before the video subsystem it belongs to.
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned Window::id() const {
    return SDL_GetWindowID(window_);
}

void Window::PumpEvents() {
    SDL_Event event;
    // The queue is emptied before the mouse's Frame call, so that call comes once per pump, after
    // all the events of this frame.
    while (SDL_PollEvent(&event))
        Handle(event);
    mouse_.Frame();
}

void Window::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Whatever is held now is released where this window cannot see it.
            mouse_.Cancel();
            // Releases every key in the table, held or not, since the key-up events may go to
            // another window and a key would otherwise stay down.
            for (const auto& [sdl, code] : kKeys)
                Input::SetKey(code, false);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = ButtonFor(event.button.button);
        if (button < 0) break;
        const Vector2 at = fit_.ToScreen(event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            mouse_.Press(button, at, HeldModifiers());
        else
            mouse_.Release(button, at);
        break;
    }
    case SDL_MOUSEMOTION:
        mouse_.Move(fit_.ToScreen(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports its steps with the opposite sign; negating them gives the same
        // direction on either setting, so a flipped 2 is passed on as -2.
        const float steps = static_cast<float>(event.wheel.y);
        mouse_.Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps, HeldModifiers());
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        // Auto-repeat is skipped, so holding F12 asks for one snapshot and a held key is set down
        // once.
        if (event.key.repeat) break;
        if (event.key.keysym.sym == SDLK_F12 && down) snapshot_ = true;
        if (const auto code = KeyFor(event.key.keysym.sym)) Input::SetKey(*code, down);
        break;
    }
    default:
        break;
    }
}

bool Window::TakeSnapshotRequest() {
    // Reading the request clears it; several presses between two calls count as one.
    return std::exchange(snapshot_, false);
}

void Window::Present(const Texture2D& screen) {
    if (screen.width() == 0 && screen.height() == 0) return; // nothing drawn yet: the renderer says why
    // The row copy and the scaling below take their sizes from the picture, while mouse positions
    // use fit_; a different size would make the two disagree.
    if (screen.width() != fit_.screenWidth || screen.height() != fit_.screenHeight) {
        Debug::LogError("the window shows a " + std::to_string(fit_.screenWidth) + " x " +
                        std::to_string(fit_.screenHeight) + " screen, not a " +
                        std::to_string(screen.width()) + " x " + std::to_string(screen.height()) +
                        " picture");
        return;
    }
    // Asked for on each call because SDL may replace the surface when the window changes. It
    // belongs to the window and is not freed here.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) {
        Debug::LogError(std::string("the window has no surface to show the screen on: ") + SDL_GetError());
        return;
    }
    const int w = screen.width();
    const int h = screen.height();
    // Made in the window's own pixel format, since SDL's soft stretch needs both surfaces to have
    // the same one.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, target->format->format);
    if (!picture) {
        Debug::LogError(std::string("the screen could not be shown: ") + SDL_GetError());
        return;
    }
    // Rows come bottom up; the window's go top down.
    const std::uint8_t* pixels = screen.pixels().data();
    auto* out = static_cast<std::uint8_t*>(picture->pixels);
    // Row 0 of a picture 3 high is read from source row 2. Source rows are packed at 4 bytes a
    // pixel, but the surface may pad its rows, so the output steps by its pitch.
    for (int row = 0; row < h; ++row)
        SDL_ConvertPixels(
            w, 1, SDL_PIXELFORMAT_RGBA32, pixels + static_cast<std::size_t>(h - 1 - row) * w * 4, w * 4,
            target->format->format, out + static_cast<std::size_t>(row) * picture->pitch, picture->pitch);
    // At scale 1 the picture is copied as it is. Otherwise the smooth stretch is tried first and
    // the plain one runs if that fails; an error is logged when both fail.
    SDL_Rect whole{0, 0, target->w, target->h};
    // A smooth reduction keeps thin lines and small texts readable; plain scaling where it is refused.
    if (fit_.scale == 1 ? SDL_BlitSurface(picture, nullptr, target, nullptr) != 0
                        : SDL_SoftStretchLinear(picture, nullptr, target, &whole) != 0 &&
                              SDL_BlitScaled(picture, nullptr, target, &whole) != 0)
        Debug::LogError(std::string("the screen could not be shown: ") + SDL_GetError());
    SDL_FreeSurface(picture);
    // What was drawn on the surface reaches the display with this call.
    SDL_UpdateWindowSurface(window_);
}

} // namespace engine::host
