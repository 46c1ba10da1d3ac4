// Drawing: GDI objects the windows own, and the paint context.
#pragma once

#include <windows.h>

class CWnd;

// Owns one GDI object (a font, a brush) until DeleteObject or destruction.
class CGdiObject {
public:
    CGdiObject() : m_hObject(nullptr) {}
    ~CGdiObject() { DeleteObject(); }

    BOOL Attach(HGDIOBJ object);
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    HGDIOBJ m_hObject;

private:
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
};

class CFont : public CGdiObject {
public:
    // CreateFontA's fourteen parameters; FALSE when the system made no font.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, const char* faceName);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

// A device context the caller does not own (see CPaintDC for one it does).
class CDC {
public:
    CDC() : m_hDC(nullptr) {}

    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    // Returns the font it replaces, for selecting back.
    HGDIOBJ SelectObject(CGdiObject* object) { return ::SelectObject(m_hDC, object->m_hObject); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    int DrawText(const char* text, int count, RECT* rect, UINT format) {
        return ::DrawTextA(m_hDC, text, count, rect, format);
    }
    // The text laid out as one line (line feeds do not break it).
    SIZE GetTextExtent(const char* text, int count) const;
    void FillRect(const RECT* rect, HBRUSH brush) { ::FillRect(m_hDC, rect, brush); }

    HDC m_hDC;
};

// BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC();

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};
