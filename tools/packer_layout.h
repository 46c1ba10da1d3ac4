// The packer's plan: which file goes into which payload element, and the
// checks that decide whether the format can carry them. Free of I/O so that
// the rules are tested on their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackerRole {
    const char* option;  // command-line option naming the file
    const char* role;    // what it is, for the summary and errors
    int element;         // element number in the payload
};

// Elements 1 to 4 are required; 5 to 10 (the advertising runtime) come all
// together or not at all.
const std::vector<PackerRole>& PackerRoles();

struct PackerPiece {
    std::string name;  // the file it came from
    std::string role;
    std::vector<uint8_t> bytes;  // as stored in the installer
};

// The first position of the payload separator in bytes, or -1.
long long FindSeparatorIn(const std::vector<uint8_t>& bytes);

// Joins the pieces with separators: stub, decompressor, raw segment,
// compressed segments. Fails, naming the piece and the offset, when a piece
// holds a separator itself.
bool JoinPieces(const std::vector<PackerPiece>& pieces, std::vector<uint8_t>* image, std::string* error);

// The stub must be an unsigned 32-bit program image with nothing after it:
// the loader finds the payload right at the end of that image, and signing
// belongs on the finished installer.
bool CheckStub(const std::vector<uint8_t>& stub, const std::string& name, std::string* error);

// The whole installer: joins the pieces (stub, decompressor, raw segment,
// compressed segments), closes the decompressor segment with the integrity
// record, and proves the result with the loader's own check.
bool BuildInstaller(std::vector<PackerPiece> pieces, std::vector<uint8_t>* image, std::string* error);
