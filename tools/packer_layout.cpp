#include "tools/packer_layout.h"

#include "payload/payload_scan.h"

const std::vector<PackerRole>& PackerRoles() {
    static const std::vector<PackerRole> roles = {
        {"--program", "program", kElementProgram},
        {"--document", "document", kElementDocument},
        {"--licence", "licence", kElementLicence},
        {"--whats-new", "what's new", kElementWhatsNew},
        {"--ad-licence", "advertising runtime licence", kElementAdLicence},
        {"--ad-image", "advertising runtime AdImage.dll", kElementAdImage},
        {"--ad-ipc-client", "advertising runtime IPCClient.dll", kElementAdIpcClient},
        {"--ad-setup", "advertising runtime msipcsv.exe", kElementAdSetup},
        {"--ad-tfde", "advertising runtime tfde.dll", kElementAdTfde},
        {"--ad-htmdeng", "advertising runtime htmdeng.exe", kElementAdHtmdeng},
    };
    return roles;
}

long long FindSeparatorIn(const std::vector<uint8_t>& bytes) {
    uint32_t end = FindSeparator(bytes.data(), 0, static_cast<uint32_t>(bytes.size()));
    return end == kNoSeparator ? -1 : static_cast<long long>(end) - kSeparatorLength;
}

bool JoinPieces(const std::vector<PackerPiece>& pieces, std::vector<uint8_t>* image, std::string* error) {
    image->clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PackerPiece& piece = pieces[i];
        long long at = FindSeparatorIn(piece.bytes);
        if (at >= 0) {
            *error = piece.name + " (" + piece.role + "): holds the payload separator at offset " +
                     std::to_string(at) + " of its stored bytes; the installer would split there";
            return false;
        }
        if (i > 0)
            for (uint32_t k = 0; k < kSeparatorLength; ++k) image->push_back(static_cast<uint8_t>(k));
        image->insert(image->end(), piece.bytes.begin(), piece.bytes.end());
    }
    return true;
}
