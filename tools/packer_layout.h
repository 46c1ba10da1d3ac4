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
