// A stand-in for the product, so that the installer can be run end to end:
// a window that shows the product's name and version and the values the
// installer left in its registry key. Each start also appends one line to
// "TarnixFTP-starts.txt" in the temporary folder, for the tests:
//
//   started in <current folder>; AutoUpdate <type> <bytes in hex>; Install <byte count>; by <parent program>
//
// The parent program shows who started it: the installer itself, or the
// desktop shell that an elevated installer hands the start to.
// with "missing" in place of a value's type and bytes when it is not there.
#include <windows.h>
#include <tlhelp32.h>

#include <stdio.h>

namespace {
const char kProductKey[] = "Software\\Quenmoor\\Tarnix FTP";
char g_report[4096];

void AppendValue(HKEY key, const char* name) {
    BYTE bytes[1024 + 1];
    DWORD size = sizeof(bytes) - 1;
    DWORD type = 0;
    char line[1200];
    int length = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, bytes, &size) != ERROR_SUCCESS) {
        length = wsprintfA(line, "%s: (not set)\r\n", name);
    } else if (type == REG_SZ) {
        // wsprintfA knows no precision for strings: end the text ourselves.
        bytes[size] = 0;
        length = wsprintfA(line, "%s: \"%s\"\r\n", name, reinterpret_cast<char*>(bytes));
    } else {
        length = wsprintfA(line, "%s: %lu bytes:", name, size);
        for (DWORD i = 0; i < size && i < 32; ++i) length += wsprintfA(line + length, " %02X", bytes[i]);
        lstrcatA(line, "\r\n");
    }
    if (lstrlenA(g_report) + length < static_cast<int>(sizeof(g_report))) lstrcatA(g_report, line);
}

// "<type> <hex bytes>" of a product key value, or "missing".
void DescribeValue(const char* name, char* text) {
    lstrcpyA(text, "missing");
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    BYTE bytes[1024];
    DWORD size = sizeof(bytes);
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, bytes, &size) == ERROR_SUCCESS) {
        int length = wsprintfA(text, "%lu", type);
        for (DWORD i = 0; i < size && i < 16; ++i) length += wsprintfA(text + length, " %02X", bytes[i]);
    }
    RegCloseKey(key);
}

// The file name of the program that started this one, or "unknown".
void ParentProgram(char* name) {
    lstrcpyA(name, "unknown");
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    DWORD parent = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more && parent; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ProcessID != parent) continue;
        const char* base = entry.szExeFile;
        for (const char* c = entry.szExeFile; *c; ++c)
            if (*c == '\\') base = c + 1;
        lstrcpynA(name, base, MAX_PATH);
    }
    CloseHandle(snapshot);
}

void RecordStart() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    char autoUpdate[64];
    DescribeValue("AutoUpdate", autoUpdate);
    HKEY key;
    DWORD recordSize = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        if (RegQueryValueExA(key, "Install", nullptr, nullptr, nullptr, &recordSize) != ERROR_SUCCESS) recordSize = 0;
        RegCloseKey(key);
    }
    char parent[MAX_PATH];
    ParentProgram(parent);
    char line[2 * MAX_PATH + 128];
    int length = wsprintfA(line, "started in %s; AutoUpdate %s; Install %lu; by %s\r\n", folder, autoUpdate,
                           recordSize, parent);

    char log[MAX_PATH + 32];
    DWORD folderLength = GetTempPathA(MAX_PATH, log);
    if (folderLength == 0 || folderLength >= MAX_PATH) return;
    lstrcatA(log, "TarnixFTP-starts.txt");
    HANDLE file = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written;
    WriteFile(file, line, length, &written, nullptr);
    CloseHandle(file);
}

void BuildReport() {
    lstrcpyA(g_report, "TarnixFTP 1.0 Beta 6\r\n(a stand-in for the product)\r\n\r\n");
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        lstrcatA(g_report, "The product key is missing.\r\n");
        return;
    }
    const char* const names[] = {"DisplayName", "UninstallString", "Versions", "Install", "AutoUpdate"};
    for (const char* name : names) AppendValue(key, name);
    RegCloseKey(key);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT area;
            GetClientRect(window, &area);
            InflateRect(&area, -12, -12);
            DrawTextA(dc, g_report, -1, &area, DT_LEFT | DT_NOPREFIX);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    RecordStart();
    BuildReport();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "TarnixFTPStandIn";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "TarnixFTP", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 560, 320, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
