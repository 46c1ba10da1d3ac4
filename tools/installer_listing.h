// What `packer list` shows of an installer: every element found, with its
// place, sizes, method and CRC-32, the stub and signature, and the verdict of
// the installer's own integrity check. A damaged file is listed as far as its
// pieces can be found. Free of I/O.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/installer_loading.h"

// The Lzma ones by the segment's filter (codec/x86_filter.h): none, x86 over
// the whole element, x86 inside its code sections, and the same with the
// conditional jumps converted too.
enum class ElementMethod { Stored, Lzma, LzmaX86, LzmaX86CodeSections, LzmaX86CodeSectionsJcc, Unreadable };

struct ListedElement {
    int element = 0;
    uint32_t offset = 0;      // where its stored bytes begin in the file
    uint32_t storedSize = 0;  // its bytes in the file (a compressed one's header included)
    uint32_t rawSize = 0;     // the bytes it installs
    ElementMethod method = ElementMethod::Stored;
    int lc = 0, lp = 0, pb = 0;  // a compressed element's literal and position bits
    uint32_t crc32 = 0;       // of the bytes it installs (element 0: the stub as packed)
};

struct InstallerListing {
    uint32_t fileSize = 0;
    bool headersReadable = false;
    uint32_t stubSize = 0;
    bool hasSignature = false;       // a certificate table is entered in the stub's header
    uint32_t signatureOffset = 0;
    uint32_t signatureSize = 0;
    std::vector<ListedElement> elements;
    LoadedKind verdict = LoadedKind::Damaged;  // the installer's own check, every element decoded
    DamagedPiece damage;                       // when Damaged
};

InstallerListing ListInstaller(const std::vector<uint8_t>& image);
