// An installer read back as its stub reads itself: the loader's own check
// (payload/payload_check.h), then every compressed element through the
// decompressor's own code (codec/), so that what the packer's verify and
// extract report is what an installation would get. Free of I/O.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/damage_diagnosis.h"

enum class LoadedKind { Installer, BareStub, Damaged };

struct LoadedInstaller {
    LoadedKind kind = LoadedKind::Damaged;
    // Element 0 is the stub as packed (a signature's changes undone), then
    // every element in order. A bare stub is element 0 alone, as it is.
    std::vector<std::vector<uint8_t>> elements;
    DamagedPiece damage;  // the first damaged piece, when Damaged
};

LoadedInstaller LoadInstaller(const std::vector<uint8_t>& image);
