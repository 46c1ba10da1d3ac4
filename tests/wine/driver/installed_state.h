// Lays out what an installation leaves behind, for the uninstaller's tests:
// the product files (written by the real engine), the user's own files,
// the cache, shortcuts, the record and the registry keys around them.
#pragma once

#include <string>

struct InstalledStateOptions {
    std::string installFolder = "C:\\Program Files\\TarnixFTP\\";
    bool desktopShortcut = true;
    bool programsGroup = true;
    bool userFileInFolder = true;  // a file the uninstaller does not own
    bool otherCacheFile = true;    // a non-"*.tfc" file in Cache
};

struct InstalledState {
    std::string installFolder;
    std::string desktopFolder;   // the shell's desktop folder
    std::string programsFolder;  // the shell's Programs folder
    std::string uninstaller;     // installFolder + "Uninstall.exe"
};

// Lays the state out; fails the current test when the engine fails.
InstalledState LayOutInstallation(const InstalledStateOptions& options = InstalledStateOptions());

// Writes "Install" exactly as given.
void WriteInstallRecord(const std::string& record);
std::string ComposeRecord(const std::string& folder, const std::string& desktop, const std::string& programs);

// The stand-in for the advertising runtime's setup program, placed where
// the uninstaller finds "msipcsv.exe"; its log of calls.
void PlaceAdRuntimeStandIn();
std::string AdRuntimeCalls();
