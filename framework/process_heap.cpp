// The C heap for the stub, on the process heap that kernel32 offers on every
// target system: the stub links no C run-time library, because a retail
// Windows 95 has no msvcrt.dll. The program's code, and operator new
// (framework/heap.cpp), allocate through these three as through the C
// library's, and rely on what it guarantees: malloc(0) gives a block of its
// own, realloc(nullptr, n) allocates, free(nullptr) does nothing, and a
// realloc that fails leaves the block as it was. The program never
// reallocates to zero bytes (each list it grows only grows), so realloc
// has no case for that.
#include <stddef.h>
#include <windows.h>

extern "C" {
// The local-memory functions allocate from the process heap on every target
// system; fixed blocks are plain pointers, and LMEM_MOVEABLE lets a
// reallocation move one.
void* malloc(size_t size) { return LocalAlloc(LMEM_FIXED, size ? size : 1); }

// LocalFree ignores a null handle, as free must.
void free(void* block) { LocalFree(block); }

void* realloc(void* block, size_t size) {
    if (block == nullptr) return malloc(size);
    return LocalReAlloc(block, size, LMEM_MOVEABLE);
}
}
