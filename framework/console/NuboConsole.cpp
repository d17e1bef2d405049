/*
 * Runs text commands typed into an on-screen console. Start fills cmdList with the built-in
 * commands; OnGUI draws the controls and, on "Go", lets ParseInput split the input into InputCMD
 * and InputParam and raise isExec. Update then looks the name up and runs its action once, outside
 * the drawing pass. Output goes through AddLogInfo into consoleLogs, which OnGUI draws and
 * ExportLogs writes out. A command reports bad input by throwing, and Update turns the exception
 * into a console line.
 */
#include "framework/console/NuboConsole.h"

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "framework/storage/NuboFile.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <span>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace Nubo {
namespace {

std::string Trim(std::string_view text) {
    constexpr std::string_view kWhite = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kWhite);
    // Text of nothing but white space must leave here, since substr would throw for a start of
    // npos.
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(kWhite) - first + 1));
}

// Gives at least one part and keeps empty ones: "a\n\nb" makes three parts, and empty text makes
// one empty part.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        // At the last part end is npos; the count is then larger than the text, and substr cuts it
        // to what is left.
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Succeeds only when the number takes up the whole text and fits T. from_chars skips no leading
// blanks and takes no plus sign, so "12x", " 12" and "+12" all fail.
template <class T> bool ParseWhole(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::int32_t ParseInt32(const std::string& text) {
    std::int32_t value = 0;
    if (!ParseWhole(text, value)) throw std::invalid_argument("not a 32-bit whole number: \"" + text + "\"");
    return value;
}

float ParseColourPart(const std::string& text) {
    // Being unsigned, the value takes no minus sign, so "-1" already fails in ParseWhole. An
    // accepted 51 becomes 51 / 255 = 0.2.
    unsigned value = 0;
    if (!ParseWhole(text, value) || value > 255)
        throw std::invalid_argument("a colour part is a number from 0 to 255, not \"" + text + "\"");
    return static_cast<float>(value) / 255.0f;
}

std::string Fixed3(float value) {
    std::array<char, 32> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 3);
    // to_chars writes no terminating zero, so the end of the text comes from result.ptr. 0.9215686
    // gives "0.922".
    return std::string(buffer.data(), result.ptr);
}

std::string ColourText(const engine::Color& c) {
    return "RGBA(" + Fixed3(c.r) + ", " + Fixed3(c.g) + ", " + Fixed3(c.b) + ", " + Fixed3(c.a) + ")";
}

std::string FirstLine(std::string_view text) {
    return std::string(text.substr(0, text.find('\n')));
}

// Needs at least one argument, since the first names the program, which is looked up on the PATH.
// The pointers in argv point into the caller's strings, which must stay unchanged until
// posix_spawnp returns.
void Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawnp finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        engine::Debug::LogError("could not start \"" + arguments[0] +
                                "\": " + std::system_category().message(error));
        return;
    }
    // waitpid blocks until the program ends, so it gets its own thread, which copies child because
    // this function returns first.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach(); // reaped, so no zombie stays behind
}

} // namespace

const std::string NuboConsole::HelpString = "Format:CMD+\" \"+Params. e.g.Info All";
const std::string NuboConsole::InfoString = "NuboConsole\nType a command and its parameter, then press "
                                            "Go.\nListAll lists the commands, Clear empties the lines.";
// Built from HelpString, so it must stay below it: statics in one file are initialised in the
// order of their definitions.
const std::string NuboConsole::IllegalStringTip = "Input string is Illegal ! \n" + HelpString;
const std::string NuboConsole::NotExistCMDTip = "The CMD Not Exist !";
const std::string NuboConsole::RegisterSystemCMDTip = "You Can not register the system cmd !";
const std::string NuboConsole::RegisterEmptyCMDTip = "The CMD Cannot be Empty!";
const std::string NuboConsole::RegisterNullCMDFuncTip = "The CMD Function Cannot be Null!";

// ExportLogs calls this without a test, so a replacement must not be an empty function.
NuboConsole::Launcher NuboConsole::launcher = Spawn;

std::string NuboConsole::OpenerProgram() {
    const char* program = std::getenv("ROOMDESIGN_URL_OPENER");
    // An empty setting counts as unset. The text is used whole as the program name, so options
    // can't be added to it.
    return program && *program ? program : "xdg-open";
}

void NuboConsole::Start() {
    // Every control sits at a computed rectangle; the GUI has no automatic layout pass to turn off.
    using Action = void (NuboConsole::*)(const std::string&);
    // Each accepted spelling has its own row, because ParseInput looks the typed name up without
    // changing its case.
    static constexpr std::pair<const char*, Action> kSystemCmds[] = {
        {"help", &NuboConsole::ShowHelp},
        {"Help", &NuboConsole::ShowHelp},
        {"HELP", &NuboConsole::ShowHelp},
        {"info", &NuboConsole::ShowInfo},
        {"Info", &NuboConsole::ShowInfo},
        {"INFO", &NuboConsole::ShowInfo},
        {"systeminfo", &NuboConsole::ShowSystemInfo},
        {"SystemInfo", &NuboConsole::ShowSystemInfo},
        {"SYSTEMINFO", &NuboConsole::ShowSystemInfo},
        {"SetLogCount", &NuboConsole::SetLogCount},
        {"setlogcount", &NuboConsole::SetLogCount},
        {"slc", &NuboConsole::SetLogCount},
        {"SetLogColor", &NuboConsole::SetLogColor},
        {"setlogcolor", &NuboConsole::SetLogColor},
        {"slcr", &NuboConsole::SetLogColor},
        {"SetFontSize", &NuboConsole::SetFontSize},
        {"setfontsize", &NuboConsole::SetFontSize},
        {"sfs", &NuboConsole::SetFontSize},
        {"ListAllCmd", &NuboConsole::ListAllCMD},
        {"ListAll", &NuboConsole::ListAllCMD},
        {"LA", &NuboConsole::ListAllCMD},
        {"la", &NuboConsole::ListAllCMD},
        {"Clear", &NuboConsole::ClearLog},
        {"clear", &NuboConsole::ClearLog},
        {"CL", &NuboConsole::ClearLog},
        {"cl", &NuboConsole::ClearLog},
    };
    // The stored actions hold this, so they may run only while this console exists.
    for (const auto& [name, action] : kSystemCmds)
        AddSystemCmd(name, [this, action = action](const std::string& param) { (this->*action)(param); });
    InputStr.clear();
    InputCMD.clear();
    InputParam.clear();
    isExec = false;
    // A colour set before Start is lost here, while MaxLogCount and FontSize keep their values.
    LogColor = engine::Color::white();
}

void NuboConsole::AddSystemCmd(const std::string& _cmd, CmdFunc _cmdFunc) {
    // An application may have registered the name before the console started; the built-in wins.
    if (cmdList.ContainsKey(_cmd))
        cmdList[_cmd] = std::move(_cmdFunc);
    else
        cmdList.Add(_cmd, std::move(_cmdFunc));
    // From here on RegisterConsoleCMD refuses the name; the test keeps the list free of duplicates
    // if Start runs again.
    if (!systemCmds.Contains(_cmd)) systemCmds.Add(_cmd);
}

// A name with a space in it is accepted but can't be typed, as ParseInput ends the command at the
// first space.
void NuboConsole::RegisterConsoleCMD(const std::string& _cmd, CmdFunc _cmdFunc) {
    if (_cmd.empty()) {
        engine::Debug::LogError(RegisterEmptyCMDTip);
        return;
    }
    if (!_cmdFunc) {
        engine::Debug::LogError(RegisterNullCMDFuncTip);
        return;
    }
    if (systemCmds.Contains(_cmd)) {
        engine::Debug::LogError(RegisterSystemCMDTip);
        return;
    }
    if (cmdList.ContainsKey(_cmd))
        cmdList[_cmd] = std::move(_cmdFunc);
    else
        cmdList.Add(_cmd, std::move(_cmdFunc));
}

void NuboConsole::AddLogInfo(const std::string& _content) {
    for (std::string& line : SplitAt(_content, '\n'))
        consoleLogs.Add(std::move(line));
    // The second condition ends the loop for a negative limit, which no count could ever reach. A
    // limit of 0 or less therefore empties the list.
    while (consoleLogs.Count() > MaxLogCount && consoleLogs.Count() > 0)
        consoleLogs.RemoveAt(0);
}

void NuboConsole::Update() {
    if (!isExec) return;
    // Lowered before the action runs, so a command that throws isn't run again in the next frame.
    isExec = false;
    // A local function object, so the action stays alive even if the command replaces its own
    // entry in cmdList.
    CmdFunc action;
    if (!cmdList.TryGetValue(InputCMD, action)) return;
    try {
        action(InputParam);
    } catch (const std::exception& e) {
        AddLogInfo(FirstLine(e.what()));
    } catch (...) {
        AddLogInfo("the command " + InputCMD + " failed");
    }
}

// Cuts at the first space: "slcr 255 0 0" gives the command "slcr" and the parameter "255 0 0".
// InputStr stays as typed, so pressing "Go" again repeats the command.
void NuboConsole::ParseInput() {
    if (InputStr.empty()) {
        AddLogInfo(IllegalStringTip);
        return;
    }
    const auto blank = InputStr.find(' ');
    if (blank == std::string::npos) {
        InputCMD = InputStr;
        // Cleared so that a command typed alone doesn't receive the parameter of an earlier one.
        InputParam.clear();
    } else {
        InputCMD = Trim(std::string_view(InputStr).substr(0, blank));
        InputParam = Trim(std::string_view(InputStr).substr(blank));
    }
    if (cmdList.ContainsKey(InputCMD)) {
        isExec = true;
        return;
    }
    AddLogInfo(NotExistCMDTip);
    InputCMD.clear();
    InputParam.clear();
}

void NuboConsole::OnGUI() {
    using engine::GUI;
    using engine::Rect;
    if (!show) return;
    const float h = static_cast<float>(engine::Screen::height());
    const float f = static_cast<float>(FontSize);
    GUI::skin.label.fontSize = FontSize;
    GUI::skin.button.fontSize = FontSize;
    if (!isDrawing) {
        if (GUI::Button(Rect(10, h - f, f, f), "+")) isDrawing = true;
        return;
    }
    InputStr = GUI::TextField(Rect(10, h - f, 200, f), InputStr);
    if (GUI::Button(Rect(210, h - f, 50, f), "Go")) ParseInput();
    // GUI::color is shared by all controls drawn after it, so it goes back to white once the lines
    // are done and the buttons below aren't tinted.
    GUI::color = LogColor;
    // Walks from the newest line, just above the input, up to the oldest. With h = 600 and f = 20,
    // row 0 is at 600 - 60 - 10 = 530 and row 1 at 490.
    for (int i = consoleLogs.Count() - 1, row = 0; i >= 0; --i, ++row)
        GUI::Label(Rect(10, h - 3 * f - 10 - static_cast<float>(row) * 2 * f, 500, 2 * f), consoleLogs[i]);
    GUI::color = engine::Color::white();
    if (GUI::Button(Rect(260, h - f, f, f), "-")) isDrawing = false;
    if (GUI::Button(Rect(2 * f + 260, h - f, 6 * f, f), "ViewText")) ExportLogs();
}

void NuboConsole::ExportLogs() {
    std::string text;
    for (const std::string& line : consoleLogs)
        text += line + "\n";
    const std::string path = engine::Paths::PersistentDataPath() + "/ConsoleInfo.txt";
    // A failed write is logged by the writer; the file is opened all the same.
    NuboFile::WriteFileContent(path,
                               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    const engine::PlatformId platform = engine::Platform::Current();
    const bool windows =
        platform == engine::PlatformId::WindowsPlayer || platform == engine::PlatformId::WindowsEditor;
    // A Windows path such as C:/x has no leading slash, so the prefix brings all three; elsewhere
    // the absolute path supplies the third.
    launcher({OpenerProgram(), (windows ? "file:///" : "file://") + path});
}

// The parameter goes unused in several commands; it is there because the Action pointers in Start
// need one signature.
void NuboConsole::ShowHelp(const std::string&) {
    AddLogInfo(HelpString);
}

void NuboConsole::ShowInfo(const std::string&) {
    AddLogInfo(InfoString);
}

void NuboConsole::ShowSystemInfo(const std::string&) {
    const engine::DeviceInfo device = engine::DeviceInfo::Current();
    AddLogInfo("DeviceModel:" + device.deviceModel + "\nDeviceName:" + device.deviceName +
               "\nDeviceType:" + std::string(engine::DeviceTypeName(device.deviceType)));
}

void NuboConsole::SetLogCount(const std::string& param) {
    // ParseInt32 throws before the assignment, so a bad or empty parameter leaves the old limit in
    // place.
    MaxLogCount = ParseInt32(Trim(param));
    // This call also applies the new limit at once: after "slc 2" the report and the line before
    // it remain.
    AddLogInfo("current log count:" + std::to_string(MaxLogCount));
}

// Takes a lower-case name or numbers: "255 0 51" becomes (1, 0, 0.2, 1), with alpha 1 when only
// three are given. Parts after the fourth are ignored, and a double space makes an empty part,
// which is refused. LogColor changes only after every part has been read.
void NuboConsole::SetLogColor(const std::string& param) {
    static constexpr std::pair<std::string_view, engine::Color> kNamed[] = {
        {"white", {1, 1, 1, 1}}, {"blue", {0, 0, 1, 1}},  {"yellow", {1, 0.9215686f, 0.0156863f, 1}},
        {"red", {1, 0, 0, 1}},   {"green", {0, 1, 0, 1}},
    };
    const std::string text = Trim(param);
    std::optional<engine::Color> colour;
    for (const auto& [name, named] : kNamed)
        if (text == name) colour = named;
    if (!colour) {
        const std::vector<std::string> parts = SplitAt(text, ' ');
        if (parts.size() < 3)
            throw std::invalid_argument("a colour is a name or three or four numbers from 0 to 255, not \"" +
                                        text + "\"");
        colour =
            engine::Color(ParseColourPart(parts[0]), ParseColourPart(parts[1]), ParseColourPart(parts[2]),
                          parts.size() == 3 ? 1.0f : ParseColourPart(parts[3]));
    }
    LogColor = *colour;
    AddLogInfo("current log color:" + ColourText(LogColor));
}

void NuboConsole::SetFontSize(const std::string& param) {
    // OnGUI also takes its control sizes from this value, so the whole console scales with the
    // font.
    FontSize = ParseInt32(Trim(param));
    AddLogInfo("current font size:" + std::to_string(FontSize));
}

void NuboConsole::ListAllCMD(const std::string&) {
    for (const std::string& name : cmdList.keyList)
        AddLogInfo(name);
    // Added last, so the count stays visible even when the names outnumber MaxLogCount and the
    // first ones are dropped.
    AddLogInfo("current cmd count:" + std::to_string(cmdList.Count()));
}

void NuboConsole::ClearLog(const std::string&) {
    consoleLogs.Clear();
}

} // namespace Nubo
