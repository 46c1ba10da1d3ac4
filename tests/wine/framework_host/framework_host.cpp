// A small program of our framework that the Wine tests drive: one modal
// dialog with every kind of data exchange, a two-page wizard over a main
// frame, and many windows at once. It writes what happened to a report file.
//
//   FrameworkHost.exe exchange REPORT
//   FrameworkHost.exe wizard REPORT ok|keep-once|fail|messagebox
//   FrameworkHost.exe windows REPORT
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "framework/afx.h"
#include "tests/wine/framework_host/framework_host_resource.h"

namespace {
CString g_log;

void Log(const char* line) {
    g_log += line;
    g_log += '\n';
}

void LogNumber(const char* name, long value) {
    char line[64];
    wsprintfA(line, "%s %ld", name, value);
    Log(line);
}

class CExchangeDlg : public CDialog {
public:
    CExchangeDlg() : CDialog(IDD_EXCHANGE), m_text("alpha"), m_check(1), m_radio(2) {}

    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Text(exchange, IDC_TEXT, m_text);
        DDX_Check(exchange, IDC_CHECK, m_check);
        DDX_Radio(exchange, IDC_RADIO_FIRST, m_radio);
    }

    CString m_text;
    int m_check;
    int m_radio;
};

void RunExchange() {
    CExchangeDlg dialog;
    LogNumber("result", static_cast<long>(dialog.DoModal()));
    Log(CString("text ") + dialog.m_text);
    LogNumber("check", dialog.m_check);
    LogNumber("radio", dialog.m_radio);
}

// A page whose sheet notifications are logged as they arrive, before the
// page handles them: the leaving page (PSN_KILLACTIVE) and the cancelled
// sheet (PSN_RESET). The page's window procedure is subclassed for that.
class CLoggedPage : public CPropertyPage {
public:
    CLoggedPage(UINT templateId, const char* number) : CPropertyPage(templateId), m_number(number) {}

    BOOL OnInitDialog() override {
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_dialogProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CLoggedPage::LoggingProcedure)));
        return CPropertyPage::OnInitDialog();
    }

private:
    static LRESULT CALLBACK LoggingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        CLoggedPage* page = reinterpret_cast<CLoggedPage*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == WM_NOTIFY) {
            UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
            if (code == PSN_KILLACTIVE) Log(CString("killactive ") + page->m_number);
            if (code == PSN_RESET) Log(CString("reset ") + page->m_number);
        }
        return CallWindowProcA(page->m_dialogProc, window, message, wParam, lParam);
    }

    const char* m_number;
    WNDPROC m_dialogProc = nullptr;
};

class CFirstPage : public CLoggedPage {
public:
    CFirstPage() : CLoggedPage(IDD_WIZARD_FIRST, "1") {}
    BOOL OnSetActive() override {
        Log("setactive 1");
        GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
        return CPropertyPage::OnSetActive();
    }
};

class CSecondPage : public CLoggedPage {
public:
    explicit CSecondPage(const char* finishMode) : CLoggedPage(IDD_WIZARD_SECOND, "2"), m_text("beta"),
                                                   m_finishMode(finishMode), m_finishCount(0) {}
    void DoDataExchange(CDataExchange* exchange) override { DDX_Text(exchange, IDC_PAGE_TEXT, m_text); }
    BOOL OnSetActive() override {
        Log("setactive 2");
        GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnWizardFinish() override {
        UpdateData(TRUE);
        ++m_finishCount;
        Log("finish");
        if (strcmp(m_finishMode, "keep-once") == 0 && m_finishCount == 1) return FALSE;
        if (strcmp(m_finishMode, "fail") == 0) return -1;
        if (strcmp(m_finishMode, "messagebox") == 0) AfxMessageBox("Busy finishing", MB_OK);
        return CPropertyPage::OnWizardFinish();
    }

    CString m_text;

private:
    const char* m_finishMode;
    int m_finishCount;
};

class CHostSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CHostSheet)
public:
    CHostSheet() : CPropertySheet("Host Wizard") {}
    BOOL OnInitDialog() override {
        Log("sheet initdialog");
        return CPropertySheet::OnInitDialog();
    }
};
IMPLEMENT_DYNAMIC(CHostSheet)

void RunWizard(const char* finishMode) {
    CFrameWnd* frame = new CFrameWnd;
    AfxGetApp()->m_pMainWnd = frame;
    frame->LoadFrame(IDR_HOST_FRAME);
    frame->ShowWindow(SW_SHOWNORMAL);

    CHostSheet sheet;
    CFirstPage first;
    CSecondPage second(finishMode);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.SetWizardMode();
    LogNumber("result", static_cast<long>(sheet.DoModal()));
    Log(CString("text ") + second.m_text);
    Log(CString("class ") + sheet.GetRuntimeClass()->m_lpszClassName);
    frame->DestroyWindow();
}

// Records which messages reach it, to show when the object is attached.
class CCountingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (m_firstMessage == 0) m_firstMessage = message;
        if (message == WM_NCCREATE && FromHandlePermanent(m_hWnd) == this) s_attachedAtNcCreate++;
        if (message == WM_DESTROY) s_destroyed++;
        if (message == WM_NCDESTROY) s_ncDestroyed++;
        return CWnd::WindowProc(message, wParam, lParam);
    }

    UINT m_firstMessage = 0;
    static int s_attachedAtNcCreate, s_destroyed, s_ncDestroyed;
};
int CCountingWnd::s_attachedAtNcCreate = 0;
int CCountingWnd::s_destroyed = 0;
int CCountingWnd::s_ncDestroyed = 0;

void RunWindows() {
    // Well past any small fixed table. Overlapped windows get WM_GETMINMAXINFO
    // before WM_NCCREATE: the object must already be attached for it.
    const int kCount = 150;
    static CCountingWnd windows[kCount];
    HWND handles[kCount] = {};
    int created = 0, firstBeforeNcCreate = 0;
    for (int i = 0; i < kCount; ++i) {
        if (!windows[i].CreateEx(0, nullptr, "counting", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr)) continue;
        handles[i] = windows[i].m_hWnd;
        ++created;
        if (windows[i].m_firstMessage != WM_NCCREATE) ++firstBeforeNcCreate;
    }
    int found = 0;
    for (int i = 0; i < kCount; ++i)
        if (handles[i] && CWnd::FromHandlePermanent(handles[i]) == &windows[i]) ++found;
    for (int i = 0; i < kCount; ++i) windows[i].DestroyWindow();
    int left = 0, forgotten = 0;
    for (int i = 0; i < kCount; ++i) {
        if (handles[i] && CWnd::FromHandlePermanent(handles[i])) ++left;
        if (windows[i].m_hWnd == nullptr) ++forgotten;
    }
    LogNumber("created", created);
    LogNumber("found", found);
    LogNumber("first-before-nccreate", firstBeforeNcCreate);
    LogNumber("attached-at-nccreate", CCountingWnd::s_attachedAtNcCreate);
    LogNumber("destroy", CCountingWnd::s_destroyed);
    LogNumber("ncdestroy", CCountingWnd::s_ncDestroyed);
    LogNumber("left", left);
    LogNumber("forgotten", forgotten);
}

class CFrameworkHostApp : public CWinApp {
public:
    BOOL InitInstance() override {
        if (__argc < 3) return FALSE;
        const char* scenario = __argv[1];
        if (strcmp(scenario, "exchange") == 0) RunExchange();
        if (strcmp(scenario, "wizard") == 0) RunWizard(__argc > 3 ? __argv[3] : "ok");
        if (strcmp(scenario, "windows") == 0) RunWindows();
        if (FILE* report = fopen(__argv[2], "wb")) {
            fputs(g_log, report);
            fclose(report);
        }
        return FALSE;
    }
};

CFrameworkHostApp theFrameworkHost;
}  // namespace
