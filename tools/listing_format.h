// `packer list` as text for people and as JSON for scripts: the same facts,
// in the same order.
#pragma once

#include <string>

#include "tools/installer_listing.h"

std::string FormatListing(const std::string& file, const InstallerListing& listing);
std::string FormatListingJson(const std::string& file, const InstallerListing& listing);

// "stored", "LZMA lc3 lp0 pb2", "LZMA + x86 filter lc2 lp0 pb0",
// "LZMA + x86 filter, code sections lc2 lp0 pb0",
// "LZMA + x86 filter, code sections + Jcc lc2 lp0 pb0", "unreadable header"
std::string DescribeMethod(const ListedElement& element);

// "intact", "bare stub (...)", "damaged: element 3 (EULA.txt) at offset ...: ..."
std::string DescribeVerdict(const InstallerListing& listing);
