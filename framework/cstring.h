// CString: the ANSI string the program passes around (paths, texts).
// Only what the installer needs: build, append, compare lengths, hand to Win32.
#pragma once

class CString {
public:
    // A call, never inlined: the optimiser takes its three stores for less
    // than a call, and a string built in every other function says otherwise.
    __attribute__((noinline)) CString();
    CString(const char* text);
    CString(const char* text, int length);
    CString(const CString& other);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(const char* text);
    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    // A call, never inlined: the rules append a character at a time.
    __attribute__((noinline)) CString& operator+=(char character);

    int GetLength() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }
    char GetAt(int index) const { return m_data[index]; }
    char operator[](int index) const { return m_data[index]; }
    operator const char*() const { return m_data; }
    void Empty();

    // Win32 fills a buffer of at least minimumLength + 1 bytes; ReleaseBuffer
    // then takes the new length from the terminating NUL.
    char* GetBuffer(int minimumLength);
    void ReleaseBuffer();

private:
    // Room for capacity characters: the text, or null when there is no
    // memory for it (the string is then as it was).
    char* Reserve(int capacity);
    void Append(const char* text, int length);

    char* m_data;
    int m_length;
    int m_capacity;  // bytes usable for characters, not counting the NUL
};

// A call, never inlined: inlined, every use costs a copy and an append.
__attribute__((noinline)) CString operator+(const CString& left, const char* right);
