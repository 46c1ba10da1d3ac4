// Whole-file reads and writes for the packer's commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes);

// Writes under a temporary name and renames it when complete, so that a
// failed run never leaves a half-written file under the real name.
bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);
