// The program's operator new and delete, on the C heap (in the stub, the
// process heap: framework/process_heap.cpp). Built without exceptions, the
// program checks for null instead of catching bad_alloc; this also keeps the
// library's throwing allocator out of the image. A request for no bytes
// still gets a block of its own, as C++ requires: malloc gives one (the
// stub's, framework/process_heap.cpp, as the C run-time library's does).
// Only the forms the program uses: it makes no arrays with new and never
// asks for the non-throwing form, and each form here costs the stub a jump
// of its own. (The stub links no C++ library, so a use of another form
// shows up as a link error.)
#include <stdlib.h>

#include <new>

void* operator new(size_t size) { return malloc(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
