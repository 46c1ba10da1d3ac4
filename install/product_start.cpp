#include "install/product_start.h"

#include <windows.h>
#include <exdisp.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlobj.h>

#include "core/private_temp_file.h"
#include "framework/system_library.h"
#include "install/com_reference.h"

namespace {
// The shell's public identifiers, spelled out here so that the stub needs no
// GUID library.
const CLSID kShellWindowsClass = {0x9BA05972, 0xF6A8, 0x11CF, {0xA4, 0x42, 0x00, 0xA0, 0xC9, 0x0A, 0x8F, 0x39}};
const IID kShellWindowsInterface = {0x85CB6900, 0x4D95, 0x11CF, {0x96, 0x0C, 0x00, 0x80, 0xC7, 0xF4, 0xEE, 0x85}};
const IID kServiceProviderInterface = {0x6D5140C1, 0x7436, 0x11CE, {0x80, 0x34, 0x00, 0xAA, 0x00, 0x60, 0x09, 0xFA}};
const GUID kTopLevelBrowserService = {0x4C96BE40, 0x915C, 0x11CF, {0x99, 0xD3, 0x00, 0xAA, 0x00, 0x4A, 0xE8, 0x37}};
const IID kShellBrowserInterface = {0x000214E2, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kDispatchInterface = {0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kFolderViewDualInterface = {0xE7A1AF80, 0x4D96, 0x11CF, {0x96, 0x0C, 0x00, 0x80, 0xC7, 0xF4, 0xEE, 0x85}};
const IID kShellDispatch2Interface = {0xA4C6892C, 0x3BA9, 0x11D2, {0x9D, 0xEA, 0x00, 0xC0, 0x4F, 0xB1, 0x61, 0x62}};

// The automation strings the shell's dispatch interface takes, from
// oleaut32 (loaded only on this path, from the System folder).
class AutomationStrings {
public:
    AutomationStrings()
        : m_library(AfxLoadSystemLibrary("oleaut32.dll")),
          m_allocate(AfxGetProcAddress<AllocateFunction>(m_library, "SysAllocString")),
          m_free(AfxGetProcAddress<FreeFunction>(m_library, "SysFreeString")) {}
    ~AutomationStrings() {
        if (m_library) FreeLibrary(m_library);
    }
    bool Usable() const { return m_allocate && m_free; }
    // A variant holding text as a string, or empty when it cannot be made.
    VARIANT Text(const char* text) const {
        VARIANT value = {};
        WCHAR wide[MAX_PATH];
        if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, MAX_PATH) == 0) return value;
        value.bstrVal = m_allocate(wide);
        if (value.bstrVal) value.vt = VT_BSTR;
        return value;
    }
    void Free(VARIANT* value) const {
        if (value->vt == VT_BSTR) m_free(value->bstrVal);
    }

private:
    typedef BSTR(WINAPI* AllocateFunction)(const OLECHAR*);
    typedef void(WINAPI* FreeFunction)(BSTR);
    HMODULE m_library;
    AllocateFunction m_allocate;
    FreeFunction m_free;
};

// The desktop's shell dispatch object: the desktop window's view, asked for
// its automation object, whose application is the shell itself.
HRESULT DesktopShellDispatch(ComReference<IShellDispatch2>* shell) {
    ComReference<IShellWindows> windows;
    HRESULT result = CoCreateInstance(kShellWindowsClass, nullptr, CLSCTX_LOCAL_SERVER, kShellWindowsInterface,
                                      windows.Receive());
    if (FAILED(result)) return result;
    VARIANT empty = {};
    long window = 0;
    ComReference<IDispatch> desktop;
    result = windows->FindWindowSW(&empty, &empty, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                                   reinterpret_cast<IDispatch**>(desktop.Receive()));
    if (result != S_OK || !desktop.Get()) return FAILED(result) ? result : E_FAIL;
    ComReference<IServiceProvider> services;
    if (FAILED(result = desktop->QueryInterface(kServiceProviderInterface, services.Receive()))) return result;
    ComReference<IShellBrowser> browser;
    result = services->QueryService(kTopLevelBrowserService, kShellBrowserInterface, browser.Receive());
    if (FAILED(result)) return result;
    ComReference<IShellView> view;
    if (FAILED(result = browser->QueryActiveShellView(reinterpret_cast<IShellView**>(view.Receive())))) return result;
    ComReference<IDispatch> background;
    if (FAILED(result = view->GetItemObject(SVGIO_BACKGROUND, kDispatchInterface, background.Receive()))) return result;
    ComReference<IShellFolderViewDual> folderView;
    if (FAILED(result = background->QueryInterface(kFolderViewDualInterface, folderView.Receive()))) return result;
    ComReference<IDispatch> application;
    result = folderView->get_Application(reinterpret_cast<IDispatch**>(application.Receive()));
    if (FAILED(result)) return result;
    return application->QueryInterface(kShellDispatch2Interface, shell->Receive());
}

void StartThroughDesktopShell(const char* program, const char* folder) {
    AutomationStrings strings;
    ComReference<IShellDispatch2> shell;
    if (!strings.Usable() || FAILED(DesktopShellDispatch(&shell))) return;
    // The file, its folder and the verb, made and freed by one loop each.
    const char* const texts[] = {program, folder, "open"};
    VARIANT values[3];
    for (int i = 0; i < 3; ++i) values[i] = strings.Text(texts[i]);
    VARIANT none = {}, show = {};
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    if (values[0].vt == VT_BSTR) shell->ShellExecute(values[0].bstrVal, none, values[1], values[2], show);
    for (VARIANT& value : values) strings.Free(&value);
}
}  // namespace

// Out of line: inlined into its caller it made the stub larger.
__attribute__((noinline)) void StartProduct(const char* program, const char* folder) {
    if (ProcessIsElevated()) StartThroughDesktopShell(program, folder);
    else ShellExecuteA(nullptr, "open", program, nullptr, folder, SW_SHOWNORMAL);
}
