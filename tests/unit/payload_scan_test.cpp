#include "payload/payload_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Separator(uint32_t length = kSeparatorLength) {
    Bytes bytes;
    for (uint32_t k = 0; k < length; ++k) bytes.push_back(static_cast<uint8_t>(k));
    return bytes;
}

// Builds an image from text pieces; "|" stands for a whole separator.
Bytes Image(const std::vector<std::string>& parts) {
    Bytes image;
    for (const std::string& part : parts) {
        Bytes add = part == "|" ? Separator() : Bytes(part.begin(), part.end());
        image.insert(image.end(), add.begin(), add.end());
    }
    return image;
}

std::vector<std::string> Pieces(const Bytes& image) {
    std::vector<std::string> pieces;
    PayloadPieceScanner scanner(image.data(), static_cast<uint32_t>(image.size()));
    PayloadPiece piece;
    while (scanner.Next(&piece)) pieces.emplace_back(image.begin() + piece.start, image.begin() + piece.start + piece.length);
    return pieces;
}

TEST(FindSeparator, Table) {
    struct Case {
        const char* name;
        Bytes image;
        uint32_t from;
        uint32_t expected;
    } cases[] = {
        {"empty image", {}, 0, kNoSeparator},
        {"separator alone", Separator(), 0, 25},
        {"after a prefix", Image({"stub", "|"}), 0, 29},
        {"from inside the only separator", Image({"stub", "|"}), 5, kNoSeparator},
        {"from before the only separator", Image({"stub", "|"}), 4, 29},
        {"cut short at the end", Image({"stub"}), 0, kNoSeparator},
        {"second of two, searched from the first's end", Image({"a", "|", "bc", "|"}), 26, 53},
        {"false start: 00 01 00 01 02 ...", Image({std::string("\0\1", 2), "|"}), 0, 27},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSeparator(c.image.data(), c.from, static_cast<uint32_t>(c.image.size())), c.expected) << c.name;
}

TEST(FindSeparator, PartialSeparatorAtTheEndIsNotOne) {
    for (uint32_t cut = 1; cut < kSeparatorLength; ++cut) {
        Bytes image = Image({"stub"});
        Bytes partial = Separator(cut);
        image.insert(image.end(), partial.begin(), partial.end());
        EXPECT_EQ(FindSeparator(image.data(), 0, static_cast<uint32_t>(image.size())), kNoSeparator) << cut;
    }
}

TEST(FindSeparator, NeverReadsAtOrBeyondLength) {
    // The full separator lies in memory, but the stated length ends one byte short.
    Bytes image = Image({"x", "|"});
    EXPECT_EQ(FindSeparator(image.data(), 0, static_cast<uint32_t>(image.size() - 1)), kNoSeparator);
}

TEST(PayloadPieces, Table) {
    struct Case {
        const char* name;
        Bytes image;
        std::vector<std::string> pieces;
    } cases[] = {
        {"no separator: the whole file", Image({"whole stub"}), {"whole stub"}},
        {"empty file", {}, {""}},
        {"separator at the very start: empty stub", Image({"|", "D", "|", "R", "|", "C"}), {"", "D", "R", "C"}},
        {"full layout", Image({"stub", "|", "dec", "|", "raw", "|", "c1", "|", "c2"}),
         {"stub", "dec", "raw", "c1", "c2"}},
        {"empty segment between separators", Image({"s", "|", "d", "|", "|", "c"}), {"s", "d", "", "c"}},
        {"trailing separator: empty last piece", Image({"s", "|", "d", "|", "r", "|"}), {"s", "d", "r", ""}},
        {"one separator", Image({"s", "|", "d"}), {"s", "d"}},
        {"two separators", Image({"s", "|", "d", "|", "r"}), {"s", "d", "r"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Pieces(c.image), c.pieces) << c.name;
}

TEST(PayloadPieces, CutShortSeparatorBelongsToTheLastPiece) {
    Bytes image = Image({"s", "|", "d", "|", "r", "|", "c"});
    Bytes partial = Separator(24);
    image.insert(image.end(), partial.begin(), partial.end());
    std::vector<std::string> pieces = Pieces(image);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[3], "c" + std::string(partial.begin(), partial.end()));
}

TEST(PayloadPieces, CountMatchesTheScanner) {
    EXPECT_EQ(CountPayloadPieces(nullptr, 0), 1u);
    Bytes eleven = Image({"s", "|", "d", "|", "r", "|", "2", "|", "3", "|", "4", "|", "5", "|", "6", "|", "7", "|",
                          "8", "|", "9", "|", "10"});
    EXPECT_EQ(CountPayloadPieces(eleven.data(), static_cast<uint32_t>(eleven.size())), 12u);
}
}  // namespace
