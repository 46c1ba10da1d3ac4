#include "tools/listing_format.h"

#include <cstdarg>
#include <cstdio>

#include "tools/element_table.h"

namespace {
const char kNotInstalledNote[] = "is not installed as a file: the installer shows it in the runtime's licence dialog";

std::string Crc(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof(text), "%08x", value);
    return text;
}

std::string Row(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Row(const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    return line;
}

bool IsInstalledAsFile(int element) {
    const ElementDescription* description = DescribeElement(element);
    return description && description->installedAs;
}

// "-" for an element that is no file of the installation.
std::string InstallsAs(int element) { return IsInstalledAsFile(element) ? DescribeElement(element)->installedAs : "-"; }

std::string Role(int element) {
    const ElementDescription* description = DescribeElement(element);
    return description ? description->role : "unknown";
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            quoted += Row("\\u%04x", c);
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

const char* MethodKey(ElementMethod method) {
    switch (method) {
    case ElementMethod::Stored: return "stored";
    case ElementMethod::Lzma: return "lzma";
    case ElementMethod::LzmaX86: return "lzma+x86";
    case ElementMethod::LzmaX86CodeSections: return "lzma+x86-code";
    case ElementMethod::LzmaX86CodeSectionsJcc: return "lzma+x86-code-jcc";
    default: return "unreadable";
    }
}

bool IsCompressed(ElementMethod method) {
    return method != ElementMethod::Stored && method != ElementMethod::Unreadable;
}

const char* VerdictKey(LoadedKind kind) {
    switch (kind) {
    case LoadedKind::Installer: return "intact";
    case LoadedKind::BareStub: return "bare stub";
    default: return "damaged";
    }
}

std::string JsonElement(const ListedElement& element) {
    const ElementDescription* description = DescribeElement(element.element);
    std::string json = "{\"number\": " + std::to_string(element.element) +
                       ", \"role\": " + JsonString(Role(element.element));
    json += ", \"installs_as\": ";
    json += description && description->installedAs ? JsonString(description->installedAs) : "null";
    json += ", \"extracts_as\": ";
    json += description ? JsonString(description->extractedAs) : "null";
    json += ", \"offset\": " + std::to_string(element.offset) + ", \"raw_size\": " + std::to_string(element.rawSize) +
            ", \"stored_size\": " + std::to_string(element.storedSize) + ", \"method\": \"" +
            MethodKey(element.method) + "\"";
    if (IsCompressed(element.method))
        json += ", \"lc\": " + std::to_string(element.lc) + ", \"lp\": " + std::to_string(element.lp) +
                ", \"pb\": " + std::to_string(element.pb);
    if (element.method != ElementMethod::Unreadable) json += ", \"crc32\": \"" + Crc(element.crc32) + "\"";
    return json + "}";
}
}  // namespace

std::string DescribeMethod(const ListedElement& element) {
    const std::string bits = " lc" + std::to_string(element.lc) + " lp" + std::to_string(element.lp) + " pb" +
                             std::to_string(element.pb);
    switch (element.method) {
    case ElementMethod::Stored: return "stored";
    case ElementMethod::Lzma: return "LZMA" + bits;
    case ElementMethod::LzmaX86: return "LZMA + x86 filter" + bits;
    case ElementMethod::LzmaX86CodeSections: return "LZMA + x86 filter, code sections" + bits;
    case ElementMethod::LzmaX86CodeSectionsJcc: return "LZMA + x86 filter, code sections + Jcc" + bits;
    default: return "unreadable header";
    }
}

std::string DescribeVerdict(const InstallerListing& listing) {
    switch (listing.verdict) {
    case LoadedKind::Installer: return "intact (the installer's own check passes and every element decodes)";
    case LoadedKind::BareStub: return "a bare stub: the installed uninstaller, with no payload";
    default: return "DAMAGED: " + DescribeDamage(listing.damage);
    }
}

std::string FormatListing(const std::string& file, const InstallerListing& listing) {
    std::string text = Row("%s: %u bytes\n", file.c_str(), listing.fileSize);
    if (listing.headersReadable) {
        text += Row("stub: %u bytes\n", listing.stubSize);
        text += listing.hasSignature ? Row("signature: attached, a certificate table of %u bytes at offset %u\n",
                                           listing.signatureSize, listing.signatureOffset)
                                     : "signature: none\n";
    }
    if (!listing.elements.empty()) {
        text += Row("%-7s %-33s %-14s %9s %9s %9s  %-50s %s\n", "element", "role", "installs as", "offset", "raw",
                    "stored", "method", "CRC-32");
        for (const ListedElement& element : listing.elements) {
            std::string crc = element.method == ElementMethod::Unreadable ? "-" : Crc(element.crc32);
            text += Row("%-7d %-33s %-14s %9u %9u %9u  %-50s %s\n", element.element, Role(element.element).c_str(),
                        InstallsAs(element.element).c_str(), element.offset, element.rawSize, element.storedSize,
                        DescribeMethod(element).c_str(), crc.c_str());
        }
        for (const ListedElement& element : listing.elements)
            if (DescribeElement(element.element) && !IsInstalledAsFile(element.element))
                text += Row("element %d %s\n", element.element, kNotInstalledNote);
    }
    return text + "integrity: " + DescribeVerdict(listing) + "\n";
}

std::string FormatListingJson(const std::string& file, const InstallerListing& listing) {
    const bool damaged = listing.verdict == LoadedKind::Damaged;
    const std::string stubSize = listing.headersReadable ? std::to_string(listing.stubSize) : "null";
    const std::string signature = listing.hasSignature ? "{\"offset\": " + std::to_string(listing.signatureOffset) +
                                                             ", \"size\": " + std::to_string(listing.signatureSize) + "}"
                                                       : "null";
    const std::string damage = damaged ? "{\"piece\": " + JsonString(listing.damage.piece) + ", \"offset\": " +
                                             std::to_string(listing.damage.offset) +
                                             ", \"reason\": " + JsonString(listing.damage.reason) + "}"
                                       : "null";
    std::string json = "{\n  \"file\": " + JsonString(file) + ",\n  \"size\": " + std::to_string(listing.fileSize) +
                       ",\n  \"stub_size\": " + stubSize + ",\n  \"signature\": " + signature + ",\n  \"elements\": [";
    for (size_t i = 0; i < listing.elements.size(); ++i)
        json += std::string(i ? ",\n    " : "\n    ") + JsonElement(listing.elements[i]);
    json += listing.elements.empty() ? "],\n" : "\n  ],\n";
    json += "  \"verdict\": \"" + std::string(VerdictKey(listing.verdict)) + "\",\n";
    json += "  \"intact\": " + std::string(damaged ? "false" : "true") + ",\n";
    return json + "  \"damage\": " + damage + "\n}\n";
}
