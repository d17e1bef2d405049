/*
 * Tests the desktop window from its sizing arithmetic up to real events and pixels. The sizing,
 * failed-open and snapshot tests need no display, while the WindowOnXvfb tests share one virtual X
 * server that is started before the first of them and stopped after the last. Those tests push SDL
 * events into the queue, let the window pump them, and then look at the global Input state or at
 * the window's surface. Environment variables and the debug sink are changed through scoped
 * objects, which put the old values back.
 */
#include "engine/host/Window.h"

#include "engine/core/Debug.h"
#include "engine/host/Snapshot.h"
#include "engine/platform/Input.h"

#include <SDL.h>
#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// SDL's video start connects to the desktop bus, whose library keeps a buffer it never frees.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its plain C name, which is why it has C linkage and stands
    // outside the namespaces. Leaks that do not pass through this library are still reported.
    return "leak:libdbus-1.so\n";
}

namespace engine::host {
namespace {

// Sets an environment variable (or unsets it, for nullopt) for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The value is copied because the pointer from getenv may no longer be valid after setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Keeps a variable that was unset apart from one that was set but empty, and restores each as
    // it was.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

// Collects error lines for as long as it lives. The sink holds this object's address, so it must
// not be copied or moved. The list is declared first so that it exists before the sink is
// installed.
struct ErrorLines {
    std::vector<std::string> lines;
    Debug::Sink previous = Debug::SetSink([this](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) lines.emplace_back(line);
    });
    ~ErrorLines() { Debug::SetSink(previous); }
};

// Looks for an executable file in each PATH folder, as execlp will do later. An unset PATH is read
// as empty, since a string cannot be built from a null pointer.
bool OnPath(const std::string& program) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

TEST(WindowFit, ScalesDownToTheDesktopAndMapsPixelsBackToTheScreen) {
    struct Case {
        int screenW, screenH, desktopW, desktopH;
        float scale;
        int width, height;
    };
    // The first screen already fits and is not enlarged. The second is limited by height, 960 /
    // 1920 = 0.5, giving 540 by 960. The third is limited by width, 270 / 1080 = 0.25, giving 270
    // by 480.
    for (const Case& c : {Case{200, 400, 1280, 984, 1, 200, 400}, Case{1080, 1920, 1280, 960, 0.5f, 540, 960},
                          Case{1080, 1920, 270, 2000, 0.25f, 270, 480}}) {
        const WindowFit fit = WindowFit::For(c.screenW, c.screenH, c.desktopW, c.desktopH);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_EQ(fit.width, c.width);
        EXPECT_EQ(fit.height, c.height);
        // The window's top left pixel is the screen's top left, its bottom right the screen's.
        const Vector2 topLeft = fit.ToScreen(0, 0);
        const Vector2 bottomRight = fit.ToScreen(fit.width - 1, fit.height - 1);
        // A window pixel stands for its centre. At scale 0.5 the first pixel maps to x = 0.5 / 0.5
        // = 1 and y = 1920 - 1 = 1919, because screen y runs upwards.
        EXPECT_NEAR(topLeft.x, 0.5f / c.scale, 1e-3);
        EXPECT_NEAR(topLeft.y, c.screenH - 0.5f / c.scale, 1e-3);
        EXPECT_NEAR(bottomRight.x, c.screenW - 0.5f / c.scale, 1e-3);
        EXPECT_NEAR(bottomRight.y, 0.5f / c.scale, 1e-3);
    }
}

TEST(Window, WithoutAUsableDisplayThereIsNoWindowAndAClearError) {
    // With this variable set, SDL could open a Wayland window and never look at DISPLAY.
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    for (const std::optional<std::string>& display :
         {std::optional<std::string>(), std::optional<std::string>(":4093")}) {
        ScopedEnv named("DISPLAY", display);
        ErrorLines errors;
        // DisplayNamed looks only at whether the variable is set, so it is true for the second
        // case even though opening fails.
        EXPECT_EQ(Window::DisplayNamed(), display.has_value());
        EXPECT_EQ(Window::Open("test", 100, 200), nullptr);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_TRUE(errors.lines[0].starts_with("no window: ")) << errors.lines[0];
    }
}

TEST(Snapshot, WritesThePictureAsPngAndRefusesAnEmptyOne) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("snapshot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Texture2D picture(3, 2);
    picture.SetPixels(std::vector<Color>(6, Color(1, 0, 0, 1)));
    const std::string file = (folder / "screen.png").string();
    ASSERT_TRUE(WriteSnapshot(picture, file));
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Texture2D back(0, 0);
    ASSERT_TRUE(back.LoadImage(bytes));
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.GetPixel(2, 1).r, 1);

    ErrorLines errors;
    // Aims at the file just written, so the check below can show that a refused picture leaves it
    // alone.
    EXPECT_FALSE(WriteSnapshot(Texture2D(0, 0), file));
    EXPECT_FALSE(WriteSnapshot(picture, (folder / "missing" / "screen.png").string()));
    EXPECT_EQ(errors.lines.size(), 3u);         // the encoder's line and one per refusal
    EXPECT_TRUE(std::filesystem::exists(file)); // the earlier snapshot is kept
    std::filesystem::remove_all(folder);
}

// A virtual X display for the tests that need a real window.
class WindowOnXvfb : public testing::Test {
  protected:
    // Starts one server for the whole suite. It picks a free display number itself and reports it
    // through the pipe, so runs side by side do not clash. Without Xvfb nothing is started, and
    // SetUp then skips each test.
    static void SetUpTestSuite() {
        if (!OnPath("Xvfb")) return;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const std::string fd = std::to_string(ready[1]); // made before the fork: the child only execs
        server_ = ::fork();
        ASSERT_GE(server_, 0);
        if (server_ == 0) {
            ::close(ready[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            // Without -noreset the server resets as each test's window closes, and the next test's
            // connection can fall into that gap.
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-noreset",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // Xvfb writes the display number it took once it accepts clients.
        std::string number;
        // Waits up to 20 seconds for each byte and stops at the line feed. The parent has closed
        // its write end by now, so a server that dies early ends the loop at once with end of file
        // instead of using up the wait.
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        while (::poll(&wait, 1, 20000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        if (!number.empty()) display_ = ":" + number;
    }

    static void TearDownTestSuite() {
        // The check matters: server_ is -1 when nothing was started, and kill with -1 would signal
        // every process the user may signal. The wait then collects the ended child.
        if (server_ > 0) {
            ::kill(server_, SIGTERM);
            ::waitpid(server_, nullptr, 0);
        }
        server_ = -1;
        display_.clear();
    }

    // A machine without Xvfb skips the test, while an installed Xvfb that gave no display number
    // fails it.
    void SetUp() override {
        if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
        // Input is global, so touches and keys left by one test would show up in the next.
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }

    // Pushes an event as SDL would deliver it to `window`, then lets the window hand it over.
    static void Deliver(Window& window, SDL_Event event) {
        event.button.windowID = window.id(); // every window event keeps the id in the same place
        // SDL copies the event into its queue, so a local will do. The result is 1 when it was
        // queued, 0 when a filter dropped it and negative on error.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        window.PumpEvents();
    }
    // The position is in window pixels from the top left, as SDL gives it.
    static SDL_Event Button(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        return event;
    }

    // Members are set up after SetUpTestSuite and before SetUp, so display_ already holds the
    // server's number when DISPLAY is set from it.
    ScopedEnv wayland_{"WAYLAND_DISPLAY", std::nullopt};
    std::optional<ScopedEnv> display{std::in_place, "DISPLAY", display_};

    // Static because a new fixture object is made for each test, while the server is shared.
    static inline pid_t server_ = -1;
    static inline std::string display_;
};

TEST_F(WindowOnXvfb, ShowsTheScreenScaledWithItsTopUpAndClosesCleanly) {
    auto window = Window::Open("test", 1080, 1920);
    ASSERT_NE(window, nullptr);
    const WindowFit fit = window->fit();
    // A screen 1920 pixels high cannot fit on the 1024 of the virtual display, so it must be
    // scaled down.
    EXPECT_LT(fit.scale, 1);
    EXPECT_LE(fit.height, 1024);
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(window->id()), &w, &h);
    EXPECT_EQ(w, fit.width);
    EXPECT_EQ(h, fit.height);

    // Red below, blue above: rows come bottom up.
    Texture2D screen(1080, 1920);
    std::vector<Color> colors(1080 * 1920, Color(1, 0, 0, 1));
    // The first 960 rows stay red and the upper 960 become blue, so a picture shown upside down
    // would swap the two colours checked below.
    std::fill(colors.begin() + 1080 * 960, colors.end(), Color(0, 0, 1, 1));
    screen.SetPixels(colors);
    window->PumpEvents();
    window->Present(screen);
    SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(window->id()));
    ASSERT_NE(shown, nullptr);
    // Reads one shown pixel, with y counted from the top. Rows are pitch bytes apart, which can be
    // more than the width times the 4 bytes of a pixel.
    const auto at = [&](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) +
                                                    y * shown->pitch + x * 4),
                   shown->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    EXPECT_EQ(at(5, 5), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(at(5, shown->h - 5), (std::array<int, 3>{255, 0, 0}));

    ErrorLines errors;
    // A picture of another size than the screen is refused with one error and does not touch what
    // is shown.
    window->Present(Texture2D(10, 10));
    EXPECT_EQ(errors.lines.size(), 1u);
    window->Present(Texture2D(0, 0)); // nothing drawn: no error of the window's own
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(at(5, 5), (std::array<int, 3>{0, 0, 255})); // the last picture stays

    Deliver(*window, SDL_Event{.type = SDL_QUIT});
    EXPECT_TRUE(window->closeRequested());
    window.reset();
}

TEST_F(WindowOnXvfb, MousePressesArriveAsTouchesAndKeysAsKeys) {
    auto window = Window::Open("test", 200, 400);
    ASSERT_NE(window, nullptr);
    // At scale 1 the touch positions below can be worked out without any scaling.
    ASSERT_EQ(window->fit().scale, 1);
    window->PumpEvents(); // what the display says on opening
    // Ends the frame so that nothing the opening events left behind counts towards the first
    // press.
    Input::EndFrame();

    Deliver(*window, Button(SDL_MOUSEBUTTONDOWN, 20, 30));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Pixel centres again: 20 becomes 20.5, and 30 from the top becomes 400 - 30.5 = 369.5.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 20.5f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 400 - 30.5f); // origin at the bottom
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::EndFrame();

    Deliver(*window, Button(SDL_MOUSEBUTTONUP, 20, 30));
    // An ended touch is still listed in the frame in which it ends, and is gone after EndFrame.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::EndFrame();

    // Ctrl held with the press: the two fingers of a pinch.
    SDL_SetModState(KMOD_LCTRL);
    Deliver(*window, Button(SDL_MOUSEBUTTONDOWN, 150, 200));
    // Ctrl can be let go here because Deliver has already handed over the press. The release that
    // follows without Ctrl must still lift both fingers.
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(Input::touchCount(), 2);
    Input::EndFrame();
    Deliver(*window, Button(SDL_MOUSEBUTTONUP, 150, 200));
    Input::EndFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    Deliver(*window, Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(window->TakeSnapshotRequest());
    Input::EndFrame();
    Deliver(*window, Key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

    Deliver(*window, Key(SDL_KEYDOWN, SDLK_F12));
    EXPECT_TRUE(window->TakeSnapshotRequest());
    // Taking the request also clears it, so one key press gives one snapshot.
    EXPECT_FALSE(window->TakeSnapshotRequest());
    EXPECT_FALSE(window->closeRequested());
}

} // namespace
} // namespace engine::host
