#include "tools/inspect_commands.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/element_table.h"
#include "tools/file_io.h"
#include "tools/installer_listing.h"
#include "tools/installer_loading.h"
#include "tools/listing_format.h"

namespace {
int Fail(const std::string& message) {
    std::fprintf(stderr, "packer: %s\n", message.c_str());
    return 1;
}

// Offsets are 32-bit throughout the format, so a larger file is no installer.
bool ReadInstallerFile(const std::string& file, std::vector<uint8_t>* image, std::string* error) {
    if (!ReadWholeFile(file, image)) {
        *error = file + ": cannot be read";
        return false;
    }
    if (image->size() > 0xFFFFFFFFu) {
        *error = file + ": is over 4 GB, too large to be an installer";
        return false;
    }
    return true;
}

std::string DamagedMessage(const std::string& file, const DamagedPiece& damage) {
    return file + ": is damaged: " + DescribeDamage(damage);
}

bool MakeFolder(const std::string& folder, std::string* error) {
    if (mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) {
        struct stat status;
        if (stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
    }
    *error = folder + ": cannot be made a folder (" + std::strerror(errno) + ")";
    return false;
}
}  // namespace

int RunList(const std::string& file, bool json) {
    std::vector<uint8_t> image;
    std::string error;
    if (!ReadInstallerFile(file, &image, &error)) return Fail(error);
    InstallerListing listing = ListInstaller(image);
    std::fputs((json ? FormatListingJson(file, listing) : FormatListing(file, listing)).c_str(), stdout);
    return listing.verdict == LoadedKind::Damaged ? 1 : 0;
}

int RunVerify(const std::string& file) {
    std::vector<uint8_t> image;
    std::string error;
    if (!ReadInstallerFile(file, &image, &error)) return Fail(error);
    LoadedInstaller loaded = LoadInstaller(image);
    if (loaded.kind == LoadedKind::Damaged) return Fail(DamagedMessage(file, loaded.damage));
    if (loaded.kind == LoadedKind::BareStub)
        std::printf("%s: intact: a bare stub (the installed uninstaller), no payload\n", file.c_str());
    else
        std::printf("%s: intact: %zu elements, every one checked and decoded\n", file.c_str(), loaded.elements.size());
    return 0;
}

int RunExtract(const std::string& file, const std::string& folder) {
    std::vector<uint8_t> image;
    std::string error;
    if (!ReadInstallerFile(file, &image, &error)) return Fail(error);
    LoadedInstaller loaded = LoadInstaller(image);
    if (loaded.kind == LoadedKind::Damaged) return Fail(DamagedMessage(file, loaded.damage) + "; nothing extracted");
    if (!MakeFolder(folder, &error)) return Fail(error);
    for (size_t element = 0; element < loaded.elements.size(); ++element) {
        const std::string path = folder + "/" + DescribeElement(static_cast<int>(element))->extractedAs;
        if (!WriteAtomically(path, loaded.elements[element], &error)) return Fail(error);
        std::printf("%-7zu %10zu  %s\n", element, loaded.elements[element].size(), path.c_str());
    }
    return 0;
}
