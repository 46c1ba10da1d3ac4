// What each payload element is and where it ends up: the names the packer's
// list, extract, summary and errors show. Element numbers are those of
// codec/payload_format.h. Header-only, as every packer source that names a
// role (the layout code included, which other programs also compile) needs it.
#pragma once

#include <string>

#include "codec/payload_format.h"
#include "core/constants.h"

struct ElementDescription {
    int element;
    const char* role;         // what it is, for listings and errors
    const char* installedAs;  // the file the installation writes, or nullptr
    const char* extractedAs;  // the file `packer extract` writes
};

// Elements 0 to kFullElementCount - 1; nullptr for any other number.
inline const ElementDescription* DescribeElement(int element) {
    static const ElementDescription kElements[kFullElementCount] = {
        {kElementStub, "stub (the uninstaller)", FILE_UNINSTALLER, FILE_UNINSTALLER},
        {kElementProgram, "program", FILE_PROGRAM, FILE_PROGRAM},
        {kElementDocument, "document", FILE_DOCUMENT, FILE_DOCUMENT},
        {kElementLicence, "licence", FILE_LICENCE, FILE_LICENCE},
        {kElementWhatsNew, "what's new", FILE_WHATS_NEW, FILE_WHATS_NEW},
        // Only shown in the runtime's licence dialog; extract still needs a name for it.
        {kElementAdLicence, "advertising runtime licence", nullptr, "AdRuntimeLicence.txt"},
        {kElementAdImage, "advertising runtime AdImage.dll", AD_RUNTIME_FILE_IMAGE, AD_RUNTIME_FILE_IMAGE},
        {kElementAdIpcClient, "advertising runtime IPCClient.dll", AD_RUNTIME_FILE_IPC_CLIENT,
         AD_RUNTIME_FILE_IPC_CLIENT},
        {kElementAdSetup, "advertising runtime msipcsv.exe", AD_RUNTIME_SETUP, AD_RUNTIME_SETUP},
        {kElementAdTfde, "advertising runtime tfde.dll", AD_RUNTIME_FILE_TFDE, AD_RUNTIME_FILE_TFDE},
        {kElementAdHtmdeng, "advertising runtime htmdeng.exe", AD_RUNTIME_FILE_HTMDENG, AD_RUNTIME_FILE_HTMDENG},
    };
    if (element < 0 || element >= kFullElementCount) return nullptr;
    return &kElements[element];
}

// "element 3 (EULA.txt)", "element 0 (the stub, Uninstall.exe)",
// "element 5 (advertising runtime licence)"; "element N" beyond the table.
inline std::string ElementLabel(int element) {
    std::string label = "element " + std::to_string(element);
    const ElementDescription* description = DescribeElement(element);
    if (!description) return label;
    if (element == kElementStub) return label + " (the stub, " + description->installedAs + ")";
    return label + " (" + (description->installedAs ? description->installedAs : description->role) + ")";
}
