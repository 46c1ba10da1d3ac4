#include "tools/packer_layout.h"

#include "payload/payload_check.h"
#include "payload/payload_scan.h"
#include "payload/stub_headers.h"
#include "tools/element_table.h"

const std::vector<PackerRole>& PackerRoles() {
    auto role = [](int element) { return DescribeElement(element)->role; };
    static const std::vector<PackerRole> roles = {
        {"--program", role(kElementProgram), kElementProgram},
        {"--document", role(kElementDocument), kElementDocument},
        {"--licence", role(kElementLicence), kElementLicence},
        {"--whats-new", role(kElementWhatsNew), kElementWhatsNew},
        {"--ad-licence", role(kElementAdLicence), kElementAdLicence},
        {"--ad-image", role(kElementAdImage), kElementAdImage},
        {"--ad-ipc-client", role(kElementAdIpcClient), kElementAdIpcClient},
        {"--ad-setup", role(kElementAdSetup), kElementAdSetup},
        {"--ad-tfde", role(kElementAdTfde), kElementAdTfde},
        {"--ad-htmdeng", role(kElementAdHtmdeng), kElementAdHtmdeng},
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

bool CheckStub(const std::vector<uint8_t>& stub, const std::string& name, std::string* error) {
    StubHeaders headers;
    if (!ReadStubHeaders(stub.data(), static_cast<uint32_t>(stub.size()), &headers)) {
        *error = name + " (stub): is not a 32-bit Windows program";
        return false;
    }
    if (headers.certificateStart != 0 || headers.certificateSize != 0) {
        *error = name + " (stub): is signed; pack the unsigned stub and sign the installer";
        return false;
    }
    if (headers.imageEnd != stub.size()) {
        *error = name + " (stub): is " + std::to_string(stub.size()) + " bytes but its program image " +
                 std::to_string(headers.imageEnd) + "; the payload must follow the image directly";
        return false;
    }
    return true;
}

bool BuildInstaller(std::vector<PackerPiece> pieces, std::vector<uint8_t>* image, std::string* error) {
    const size_t kDecompressorPiece = 1;
    PackerPiece& decompressor = pieces[kDecompressorPiece];
    if (decompressor.bytes.size() < DECOMPRESSOR_ENTRY_OFFSET + DECOMPRESSOR_ENTRY_JUMP_SIZE) {
        *error = decompressor.name + " (decompressor): is " + std::to_string(decompressor.bytes.size()) +
                 " bytes; its entry jump ends at " +
                 std::to_string(DECOMPRESSOR_ENTRY_OFFSET + DECOMPRESSOR_ENTRY_JUMP_SIZE);
        return false;
    }
    // A blank record first, so that every position is final when it is computed.
    decompressor.bytes.resize(decompressor.bytes.size() + kIntegrityRecordSize, 0);
    if (!JoinPieces(pieces, image, error)) return false;

    const uint32_t length = static_cast<uint32_t>(image->size());
    const uint32_t elementCount = static_cast<uint32_t>(pieces.size() - 1);  // all but the decompressor
    PayloadLayout layout;
    if (!ComputeIntegrityRecord(image->data(), length, elementCount, &layout)) {
        *error = "the pieces do not form an installer (is the stub a program image?)";
        return false;
    }
    WriteIntegrityRecord(&layout.record, image->data() + layout.recordStart);
    if (CheckPayloadImage(image->data(), length, &layout) != PayloadKind::Installer) {
        *error = "the finished installer does not pass the loader's check (the integrity record may have formed a "
                 "separator with the bytes around it)";
        return false;
    }
    return true;
}
