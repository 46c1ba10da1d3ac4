// Screenshots of the whole X screen, as the X server (Xvfb) holds it: the
// pixels a user would see, whoever drew them. Taken by ImageMagick's
// "import -window root" on the host (see unix_command.h for how a Wine
// program runs it), read back from a PPM file.
//
// On the test bench the Wine virtual desktop fills the display from its
// top-left corner, so a window's screen coordinates (GetWindowRect,
// ClientToScreen) are its pixel coordinates in the screenshot.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct Screenshot {
    int width = 0;  // 0: no screenshot could be taken
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top to bottom, 3 bytes a pixel
    std::string error;               // why it could not be taken

    bool Taken() const { return width > 0; }
    // The pixel as an RGB() value; CLR_INVALID outside the screen.
    COLORREF Pixel(int x, int y) const;
};

// Takes a screenshot; with saveAs, also saves it as saveAs.png in the
// screenshot folder (ScreenshotFolder()), for people to look at.
Screenshot TakeScreenshot(const std::string& saveAs = std::string());

// Takes a screenshot and saves it as name.png in the screenshot folder;
// false (with the reason in *error) when either failed.
bool SaveScreenshot(const std::string& name, std::string* error = nullptr);

// Reads a binary PPM (P6, 8 bits a sample); width 0 when it is not one.
Screenshot ReadPpm(const std::vector<unsigned char>& bytes);
