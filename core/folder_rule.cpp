#include "core/folder_rule.h"

#include <string.h>

#include "core/ansi_text.h"
#include "core/ascii_case.h"

// Every scan below steps a character at a time: a two-byte character's
// second byte is never a separator, a forbidden character or a letter.
namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters Windows never allows in a file or folder name.
bool IsForbiddenInName(char c) { return static_cast<unsigned char>(c) < 32 || memchr("<>:\"|?*", c, 7); }

// One name of the path: [start, end) of the text.
struct Name {
    int start;
    int end;
};

// The next name at or after *at, skipping separators; false at the end.
bool NextName(const char* text, int length, int* at, Name* name) {
    while (*at < length && IsSeparator(text[*at])) ++*at;
    if (*at >= length) return false;
    name->start = *at;
    for (int bytes; *at < length; *at += bytes) {
        bytes = CharacterBytes(text, *at, length);
        if (bytes == 1 && IsSeparator(text[*at])) break;
    }
    name->end = *at;
    return true;
}

// Where the root ends ("C:\" 3, "\\server\share\" after the share's name),
// or 0 when the text is not a full path. A device path ("\\?\", "\\.\")
// is not a folder a user installs into.
int RootLength(const char* text, int length) {
    if (length >= 3 && IsLetter(text[0]) && text[1] == ':' && IsSeparator(text[2])) return 3;
    if (length < 2 || !IsSeparator(text[0]) || !IsSeparator(text[1])) return 0;
    int at = 2;
    Name server, share;
    if (at < length && IsSeparator(text[at])) return 0;
    if (!NextName(text, length, &at, &server) || !NextName(text, length, &at, &share)) return 0;
    // A server named "?" or ".": one byte, either mark.
    if (server.end - server.start == 1 && (text[server.start] == '?' || text[server.start] == '.')) return 0;
    return at;
}

// Case-insensitive for one-byte ASCII letters, exact for every other byte.
bool StartsWithIgnoringCase(const CString& text, const CString& prefix) {
    if (prefix.GetLength() > text.GetLength()) return false;
    for (int i = 0; i < prefix.GetLength();) {
        int bytes = CharacterBytes(prefix, i, prefix.GetLength());
        // A lead byte is no ASCII letter: ignoring case compares it exactly.
        if (!SameIgnoringAsciiCase(text[i], prefix[i]) || (bytes == 2 && text[i + 1] != prefix[i + 1])) return false;
        i += bytes;
    }
    return true;
}

// Appends to the empty converted the text's first length bytes with its
// one-byte slashes as backslashes, and a backslash at the end unless the
// text is empty or has one there: a folder in the form it is compared in.
// Built in place: no string to copy and destroy.
void MakeFolderForm(const char* text, int length, CString& converted) {
    for (int at = 0; at < length;) {
        int bytes = CharacterBytes(text, at, length);
        char c = text[at];
        converted += bytes == 1 && IsSeparator(c) ? '\\' : c;
        if (bytes == 2) converted += text[at + 1];
        at += bytes;
    }
    if (!converted.IsEmpty() && !EndsWithBackslash(converted, converted.GetLength())) converted += '\\';
}

// The name's end without its trailing blanks and dots, which Windows drops;
// -1 when the name holds a character Windows never allows. (The blanks and
// dots dropped are allowed characters: the whole name may be scanned.)
int KeptEnd(const char* text, const Name& name) {
    int kept = name.start;
    for (int at = name.start; at < name.end;) {
        int bytes = CharacterBytes(text, at, name.end);
        if (bytes == 1 && IsForbiddenInName(text[at])) return -1;
        if (bytes == 2 || (text[at] != ' ' && text[at] != '.')) kept = at + bytes;
        at += bytes;
    }
    return kept;
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, with or without an
// extension: Windows takes such a name for a device, never for a folder.
bool IsDeviceName(const char* text, const Name& name) {
    int stem = name.start;
    while (stem < name.end && text[stem] != '.') ++stem;
    int length = stem - name.start;
    char lower[4] = {};
    for (int i = 0; i < length && i < 4; ++i) lower[i] = AsciiLower(text[name.start + i]);
    // One text rather than a table of pointers, which would need data of
    // its own: the four names that stand alone, then the two that take a
    // digit.
    const char* const devices = "conprnauxnulcomlpt";
    for (int at = 0; devices[at]; at += 3)
        if (lower[0] == devices[at] && lower[1] == devices[at + 1] && lower[2] == devices[at + 2])
            return at < 12 ? length == 3 : length == 4 && lower[3] >= '1' && lower[3] <= '9';
    return false;
}

// The names below the root, "." and ".." resolved, each without its
// trailing blanks and dots: Accepted, InvalidName when a name cannot be
// created, TooLong when there are more names than any accepted path holds.
FolderVerdict NormalisedNames(const char* text, int length, int from, Name* names, int* count, int capacity) {
    *count = 0;
    int at = from;
    Name name;
    while (NextName(text, length, &at, &name)) {
        // "." or "..": a dot first and last, in at most two bytes.
        int nameLength = name.end - name.start;
        if (nameLength <= 2 && text[name.start] == '.' && text[name.end - 1] == '.') {
            // ".." goes up, as Windows does: at the root it stays at the root.
            if (nameLength == 2 && *count > 0) --*count;
            continue;
        }
        name.end = KeptEnd(text, name);
        if (name.end < 0) return FolderVerdict::InvalidName;
        if (name.end == name.start) {
            // Blanks and dots at the very end are dropped as Windows drops
            // them; such a name between two others names nothing.
            Name next;
            int after = at;
            if (NextName(text, length, &after, &next)) return FolderVerdict::InvalidName;
            continue;
        }
        if (IsDeviceName(text, name)) return FolderVerdict::InvalidName;
        if (*count == capacity) return FolderVerdict::TooLong;
        names[(*count)++] = name;
    }
    return FolderVerdict::Accepted;
}
}  // namespace

bool IsFullPath(const char* path) {
    int length = 0;
    while (path[length]) ++length;
    return RootLength(path, length) > 0;
}

FolderRuleResult ApplyFolderRule(const char* typed, const char* const* windowsFolders, int windowsFolderCount) {
    FolderRuleResult result = {FolderVerdict::Empty, CString()};
    int length = 0;
    bool blank = true;
    for (; typed[length]; ++length)
        if (typed[length] != ' ') blank = false;
    if (blank) return result;

    int rootLength = RootLength(typed, length);
    if (rootLength == 0) {
        result.verdict = FolderVerdict::Relative;
        return result;
    }

    // Each name takes at least two bytes of an accepted folder.
    const int kMostNames = kLongestInstallFolder / 2;
    Name names[kMostNames];
    int count = 0;
    result.verdict = NormalisedNames(typed, length, rootLength, names, &count, kMostNames);
    if (result.verdict != FolderVerdict::Accepted) return result;

    MakeFolderForm(typed, rootLength, result.folder);
    if (count == 0) {
        result.verdict = FolderVerdict::DriveRoot;
        return result;
    }
    for (int i = 0; i < count; ++i) {
        for (int at = names[i].start; at < names[i].end; ++at) result.folder += typed[at];
        result.folder += '\\';
    }

    for (int i = 0; i < windowsFolderCount; ++i) {
        const char* folder = windowsFolders[i];
        int folderLength = 0;
        while (folder[folderLength]) ++folderLength;
        CString windows;
        MakeFolderForm(folder, folderLength, windows);
        if (!windows.IsEmpty() && StartsWithIgnoringCase(result.folder, windows)) {
            result.verdict = FolderVerdict::InsideWindows;
            return result;
        }
    }
    result.verdict = result.folder.GetLength() > kLongestInstallFolder ? FolderVerdict::TooLong : FolderVerdict::Accepted;
    return result;
}
