#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "framework/utils/ImprovedList.h"
#include "framework/utils/NuboDictionary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Nubo {

// The developer console drawn over the application: a one-line input with "Go", the console's own
// lines above it, a "-" button that folds it to "+", and "ViewText", which writes the lines to a
// file and opens it. A command is a name and one text parameter.
class NuboConsole : public engine::Component {
  public:
    using CmdFunc = std::function<void(const std::string&)>;

    bool show = true;
    bool isDrawing = true;
    std::int32_t MaxLogCount = 100;
    std::int32_t FontSize = 20;
    engine::Color LogColor = engine::Color::white();
    Utils::NuboDictionary<std::string, CmdFunc> cmdList;
    Utils::ImprovedList<std::string> consoleLogs;
    Utils::ImprovedList<std::string> systemCmds;
    std::string InputStr;
    std::string InputCMD;
    std::string InputParam;
    bool isExec = false;

    static const std::string HelpString;
    static const std::string InfoString;
    static const std::string IllegalStringTip;
    static const std::string NotExistCMDTip;
    static const std::string RegisterSystemCMDTip;
    static const std::string RegisterEmptyCMDTip;
    static const std::string RegisterNullCMDFuncTip;

    // Starts a program from an argument list, never through a shell; a failure to start is
    // logged. Replaceable, so tests run no program.
    using Launcher = std::function<void(const std::vector<std::string>& arguments)>;
    static Launcher launcher;
    // The program that opens the exported file's URL: the setting ROOMDESIGN_URL_OPENER, else "xdg-open".
    static std::string OpenerProgram();

    // Application commands; a built-in name, an empty name or an empty action is refused with an
    // engine error. A name registered again keeps its place with the new action.
    void RegisterConsoleCMD(const std::string& _cmd, CmdFunc _cmdFunc);
    // Appends each line of the content, then drops the oldest beyond MaxLogCount.
    void AddLogInfo(const std::string& _content);

    void ShowHelp(const std::string& param);
    void ShowInfo(const std::string& param);
    void ShowSystemInfo(const std::string& param);
    void SetLogCount(const std::string& param);
    void SetLogColor(const std::string& param);
    void SetFontSize(const std::string& param);
    void ListAllCMD(const std::string& param);
    void ClearLog(const std::string& param);

  protected:
    void Start() override;
    void Update() override;
    void OnGUI() override;

  private:
    void AddSystemCmd(const std::string& _cmd, CmdFunc _cmdFunc);
    // The input's command and parameter, run in the next frame when the command exists.
    void ParseInput();
    void ExportLogs();
};

} // namespace Nubo
