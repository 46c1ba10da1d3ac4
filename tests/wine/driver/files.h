// Files as a test sees them: bytes in, bytes out, existence.
#pragma once

#include <string>
#include <vector>

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// found is false when the file cannot be opened.
std::vector<unsigned char> ReadFileBytes(const std::string& path, bool* found = nullptr);
bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool WriteTextFile(const std::string& path, const std::string& text);
// The file's lines (split at line feeds), padded or cut to count lines.
std::vector<std::string> ReadLines(const std::string& path, size_t count);
