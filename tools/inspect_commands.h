// The packer's commands that read an installer back: list, verify, extract.
// Each prints what it found and returns the process's exit code.
#pragma once

#include <string>

// Prints every element, the stub, the signature and the verdict; 0 when the
// installer is intact (or a bare stub), 1 when it is damaged or unreadable.
int RunList(const std::string& file, bool json);

// 0 and a line saying so when intact; 1 naming the first damaged piece.
int RunVerify(const std::string& file);

// Writes every element into folder under the name it installs as; refuses a
// damaged installer with the verify message and writes nothing then.
int RunExtract(const std::string& file, const std::string& folder);
