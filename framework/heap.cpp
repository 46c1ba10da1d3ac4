// The program's operator new and delete, on the C heap (in the stub, the
// process heap: framework/process_heap.cpp). Built without exceptions, the
// program checks for null instead of catching bad_alloc; this also keeps the
// library's throwing allocator out of the image. A request for no bytes
// still gets a block of its own, as C++ requires: malloc gives one (the
// stub's, framework/process_heap.cpp, as the C run-time library's does).
#include <stdlib.h>

#include <new>

void* operator new(size_t size) { return malloc(size); }
void* operator new[](size_t size) { return malloc(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
