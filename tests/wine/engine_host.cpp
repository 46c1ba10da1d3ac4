// A test program around the installation engine, so that the engine's work
// can be checked under Wine with the real registry and file system:
//
//   EngineHost.exe ELEMENTS FOLDER
//
// builds a payload of ELEMENTS elements (up to 11) from the built stub, the
// sample files and the advertising runtime's stand-ins, runs InstallFiles
// with FOLDER (everything after the one blank, so it may be empty or hold
// blanks) and the choice "without the advertising runtime", and exits with 1
// for success, 0 for failure. When ENGINE_REPORT names a file, the current
// directory, the final folder, the platform kind, the probe's result and the
// advertising choice go into it, a line each.
//
// ENGINE_AD_CHOICE=0 asks for the runtime the way the options page does: the
// probe runs first and the choice stays 0 only when the availability rule
// allows it. ENGINE_ELEMENT_<n> names another file for element n.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/afx.h"
#include "install/ad_choice_rule.h"
#include "install/ad_runtime_probe.h"
#include "install/install_engine.h"
#include "install/platform_kind.h"

namespace {
std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), in)) > 0) bytes.append(buffer, got);
        std::fclose(in);
    }
    return bytes;
}

std::string Folder(const char* variable) {
    const char* value = std::getenv(variable);
    std::string folder = value ? value : ".";
    return folder.back() == '\\' ? folder : folder + "\\";
}

// Element n's file: ENGINE_ELEMENT_<n> when set, else the built or sample one.
std::string ElementFile(int element) {
    const std::string build = Folder("TARNIX_BUILD_DIR"), source = Folder("TARNIX_SOURCE_DIR");
    const std::string files[] = {
        build + "Setup.exe",           build + "TarnixFTP.exe",
        source + "sample\\VO3Zevade.txt", source + "sample\\EULA.txt",
        source + "sample\\WhatsNew.htm",  source + "sample\\AdRuntimeLicence.txt",
        build + "ad_runtime\\AdImage.dll", build + "ad_runtime\\IPCClient.dll",
        build + "msipcsv.exe",         build + "ad_runtime\\tfde.dll",
        build + "ad_runtime\\htmdeng.exe",
    };
    const char* chosen = std::getenv(("ENGINE_ELEMENT_" + std::to_string(element)).c_str());
    return chosen ? chosen : files[element];
}

// The arguments after the program's own (quoted) path.
std::string Arguments() {
    std::string line = GetCommandLineA();
    size_t end = line[0] == '"' ? line.find('"', 1) + 1 : line.find(' ');
    return end == std::string::npos || end >= line.size() ? "" : line.substr(end + 1);
}

class CEngineHostApp : public CWinApp {
public:
    BOOL InitInstance() override {
        std::string arguments = Arguments();
        size_t blank = arguments.find(' ');
        int elements = std::atoi(arguments.substr(0, blank).c_str());
        std::string folder = blank == std::string::npos ? "" : arguments.substr(blank + 1);

        PayloadArray payload;
        for (int i = 0; i < elements && i < kFullElementCount; ++i) {
            std::string bytes = ReadWholeFile(ElementFile(i));
            uint8_t* data = static_cast<uint8_t*>(std::malloc(bytes.size() + 1));
            std::copy(bytes.begin(), bytes.end(), data);
            payload.Add({data, static_cast<uint32_t>(bytes.size())});
        }

        AfxInitRichEdit();
        InstallChoices choices{folder.c_str(), 1, 0};
        const char* adChoice = std::getenv("ENGINE_AD_CHOICE");
        if (adChoice && std::atoi(adChoice) == 0) {
            choices.adRuntimeState = ProbeAdRuntime(payload);
            choices.adChoice = AdChoiceAvailable(payload.GetSize(), choices.adRuntimeState) ? 0 : 1;
        }
        m_result = InstallFiles(choices, payload) ? 1 : 0;

        if (const char* report = std::getenv("ENGINE_REPORT")) {
            char current[MAX_PATH] = {};
            GetCurrentDirectoryA(MAX_PATH, current);
            if (FILE* out = std::fopen(report, "wb")) {
                std::fprintf(out, "%s\n%s\n%d\n%d\n%d\n", current, static_cast<const char*>(choices.installFolder),
                             GetPlatformKind(), choices.adRuntimeState, choices.adChoice);
                std::fclose(out);
            }
        }
        return FALSE;
    }
    int ExitInstance() override { return m_result; }

private:
    int m_result = 0;
};

CEngineHostApp theEngineHost;
}  // namespace
