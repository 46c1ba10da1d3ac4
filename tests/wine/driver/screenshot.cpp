#include "tests/wine/driver/screenshot.h"

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/unix_command.h"

namespace {
const DWORD kCommandTimeoutMs = 30000;

// The next header number of a PPM, skipping blanks and comments; -1 when
// there is none.
long NextHeaderNumber(const std::vector<unsigned char>& bytes, size_t* at) {
    while (*at < bytes.size()) {
        unsigned char c = bytes[*at];
        if (c == '#') {
            while (*at < bytes.size() && bytes[*at] != '\n') ++*at;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++*at;
        } else {
            break;
        }
    }
    long number = -1;
    while (*at < bytes.size() && bytes[*at] >= '0' && bytes[*at] <= '9') {
        number = (number < 0 ? 0 : number * 10) + (bytes[*at] - '0');
        if (number > 100000) return -1;
        ++*at;
    }
    return number;
}

Screenshot Failed(const std::string& why) {
    Screenshot shot;
    shot.error = why;
    return shot;
}
}  // namespace

COLORREF Screenshot::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return RGB(rgb[at], rgb[at + 1], rgb[at + 2]);
}

Screenshot ReadPpm(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') return Failed("not a binary PPM");
    size_t at = 2;
    long width = NextHeaderNumber(bytes, &at);
    long height = NextHeaderNumber(bytes, &at);
    long maximum = NextHeaderNumber(bytes, &at);
    if (width <= 0 || height <= 0 || maximum != 255) return Failed("unexpected PPM header");
    ++at;  // the one blank before the samples
    size_t size = static_cast<size_t>(width) * height * 3;
    if (at > bytes.size() || bytes.size() - at < size) return Failed("PPM shorter than its header says");
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    shot.rgb.assign(bytes.begin() + at, bytes.begin() + at + size);
    return shot;
}

Screenshot TakeScreenshot(const std::string& saveAs) {
    std::string ppm = UniqueTemporaryPath("screenshot", ".ppm");
    std::string unixPpm = UnixPathOf(ppm);
    if (unixPpm.empty()) return Failed("no Unix path for " + ppm + " (not running under Wine?)");
    // 8 bits a sample: ImageMagick's own depth would write 16.
    UnixCommandResult taken =
        RunUnixCommand({"import", "-window", "root", "-depth", "8", "ppm:" + unixPpm}, kCommandTimeoutMs);
    if (!taken.finished || taken.exitStatus != 0) {
        DeleteFileA(ppm.c_str());
        return Failed("import -window root failed: " + taken.output);
    }
    Screenshot shot = ReadPpm(ReadFileBytes(ppm));
    if (shot.Taken() && !saveAs.empty()) {
        std::string png = UnixPathOf(ScreenshotFolder() + saveAs + ".png");
        UnixCommandResult saved = png.empty() ? UnixCommandResult()
                                              : RunUnixCommand({"convert", unixPpm, "png:" + png}, kCommandTimeoutMs);
        if (!saved.finished || saved.exitStatus != 0)
            shot.error = "could not save " + ScreenshotFolder() + saveAs + ".png: " + saved.output;
    }
    DeleteFileA(ppm.c_str());
    return shot;
}

bool SaveScreenshot(const std::string& name, std::string* error) {
    Screenshot shot = TakeScreenshot(name);
    if (error) *error = shot.error;
    return shot.Taken() && shot.error.empty();
}
