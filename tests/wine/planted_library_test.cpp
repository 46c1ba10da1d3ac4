// A Setup.exe usually runs from a download folder, often as administrator:
// no library planted beside it or in its current directory may ever be
// loaded, while the system's own ones still serve the wizard. (Wine itself
// prefers its built-in libraries to files of the same name, so for the
// system's names this guards the outcome; the advertising runtime's
// library, which Wine does not have, is the sharper case, in
// ad_runtime_test.cpp.)
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/wizard.h"

namespace {
const DWORD kDeadline = 30000;
// Written beside itself by the planted stand-in's DllMain, whatever its name.
const char kMarker[] = "adimage-planted-loaded.txt";

struct PlantCase {
    const char* what;
    std::vector<std::string> libraries;
};

void RunWithPlantedLibraries(const PlantCase& plant) {
    const std::string beside = MakeScratchDirectory("planted-beside");
    const std::string current = MakeScratchDirectory("planted-current");
    const std::string setup = CopyInto(BuildFile("dist\\Setup.exe"), beside, "Setup.exe");
    const std::string planted = BuildFile("ad_runtime\\AdImage-planted.dll");
    for (const std::string& folder : {beside, current})
        for (const std::string& library : plant.libraries)
            ASSERT_TRUE(CopyFileA(planted.c_str(), (folder + library).c_str(), FALSE)) << folder + library;

    StartedProcess started = StartProgram("\"" + setup + "\"", current);
    HWND sheet = WaitForWizardSheet(started.id, kDeadline);
    ASSERT_NE(sheet, nullptr) << "the wizard did not appear";
    // The options page probes for the advertising runtime (its library and
    // its version information) when it opens.
    ASSERT_TRUE(WaitForSheetButtonEnabled(sheet, kWizardNext, kDeadline));
    PressWizardButton(sheet, PSBTN_NEXT);
    ASSERT_TRUE(WaitForWizardPage(sheet, "Install files", kDeadline));
    ASSERT_TRUE(WaitForSheetButtonEnabled(sheet, kWizardFinish, kDeadline));
    PressWizardButton(sheet, PSBTN_CANCEL);
    EXPECT_TRUE(WaitForProcessEnd(started, kDeadline));
    EndProcess(started);

    for (const std::string& folder : {beside, current})
        EXPECT_FALSE(FileExists(folder + kMarker)) << "a planted library was loaded from " << folder;
}
}  // namespace

TEST(PlantedLibraries, LibrariesLoadedByNameComeFromTheSystemOnly) {
    RunWithPlantedLibraries({"loaded at run time",
                             {"riched32.dll", "riched20.dll", "msftedit.dll", "comctl32.dll", "uxtheme.dll",
                              "version.dll", "adimage.dll"}});
}

TEST(PlantedLibraries, ImportedLibrariesComeFromTheSystemOnly) {
    RunWithPlantedLibraries({"imported", {"msvcrt.dll", "shell32.dll", "ole32.dll", "gdi32.dll", "advapi32.dll"}});
}
