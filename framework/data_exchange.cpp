#include "framework/dialog.h"

// Every exchange finds the same control again, so no test for a first one.
void DDX_Control(CDataExchange* exchange, int id, CControl& control) { control.m_hWnd = exchange->PrepareCtrl(id); }

// Through the messages SetWindowTextA and GetWindowTextA send to a window
// of this process.
void DDX_Text(CDataExchange* exchange, int id, CString& text) {
    HWND control = exchange->PrepareCtrl(id);
    if (!exchange->m_bSaveAndValidate) {
        SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(text)));
        return;
    }
    int length = static_cast<int>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0));
    char* buffer = text.GetBuffer(length);
    if (!buffer) return;
    buffer[0] = 0;
    SendMessageA(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(buffer));
    text.ReleaseBuffer();
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        SendMessageA(control, BM_SETCHECK, value, 0);
}

void DDX_Radio(CDataExchange* exchange, int id, int& value) {
    HWND first = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) value = -1;
    // The group runs from the first radio up to the next control that
    // starts a group; only radio buttons count.
    int index = 0;
    for (HWND control = first; control; control = GetWindow(control, GW_HWNDNEXT)) {
        if (control != first && (GetWindowLongA(control, GWL_STYLE) & WS_GROUP)) break;
        if (!(SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (exchange->m_bSaveAndValidate) {
            if (SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            SendMessageA(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}
