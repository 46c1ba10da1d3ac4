# The Windows build: everything that runs on Windows or under Wine.

# Every program lands in the build folder itself, where the Wine tests find them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The stub must stay small: no exceptions, no RTTI, no unwind tables, unused
# functions dropped, static so it imports only the system's own DLLs.
# - -Oz: size before speed wherever the two disagree; the stub's work is
#   waiting for the user and the disk.
# - Link-time optimisation: the whole stub is one unit, so the compiler
#   inlines the many one-call helpers across files, merges equal texts, and
#   passes the arguments of functions nobody outside calls in registers. The
#   run-time pieces stay out of it (see below), and so does every callback:
#   a function whose address goes to Windows keeps its declared convention.
#   Configure with -DSTUB_LINK_TIME_OPTIMISATION=OFF to see where the bytes
#   come from by folder (bench/stub_size_map.py): the link's map then names
#   each object, at the price of a larger stub.
# - Conserve stack: less inlining into functions with big frames, whose
#   locals then need 32-bit offsets from the stack pointer.
# - No jump tables: each entry is an address with a base relocation of its
#   own; compares take fewer bytes for the program's short switches.
# - i586: the Pentium-class processors of the oldest supported systems (no CMOV).
# - No stack probes: arguments are pushed instead of stored, a sixth less
#   code; no function may then have a frame near a page (4 KB), which the
#   frame-size error guards.
# - No -fdata-sections: zero-filled globals then go to .bss, not into the file.
# - Auto-import off: without the C runtime's start-up code, a data import
#   that is not declared dllimport would crash at run time; it now fails the link.
option(STUB_LINK_TIME_OPTIMISATION "Optimise the stub as one unit at the link" ON)
set(STUB_CODE_OPTIONS -Oz -fconserve-stack -fno-jump-tables -march=i586 -mpreferred-stack-boundary=2
  -mno-stack-arg-probe -fomit-frame-pointer -fno-asynchronous-unwind-tables)
if(STUB_LINK_TIME_OPTIMISATION)
  list(APPEND STUB_CODE_OPTIONS -flto)
endif()
add_library(stub_flags INTERFACE)
target_compile_options(stub_flags INTERFACE
  ${STUB_CODE_OPTIONS} -Werror=frame-larger-than=4000 -ffunction-sections -Wall -Wextra
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>)
# The code is generated at the link: it gets the same options there.
target_link_options(stub_flags INTERFACE ${STUB_CODE_OPTIONS}
  -static -s -mwindows -Wl,--gc-sections -Wl,--no-insert-timestamp -Wl,--disable-auto-import)
target_include_directories(stub_flags INTERFACE ${CMAKE_SOURCE_DIR})

# The stub links no C run-time library and none of the compiler's default
# libraries (-nostdlib): a retail Windows 95 has no msvcrt.dll, so the stub
# must not import it, directly or through a library helper. It starts at its
# own small entry and takes the heap and string functions from its own run-time
# (STUB_RUNTIME_SOURCES); everything else comes from the system DLLs named
# here. A helper the compiler expects from a library shows up as a link error.
add_executable(Setup WIN32
  ${STUB_SOURCES} ${FRAMEWORK_SOURCES} ${PLATFORM_FREE_SOURCES} ${STUB_RUNTIME_SOURCES}
  ${CMAKE_SOURCE_DIR}/res/setup.rc)
target_link_libraries(Setup PRIVATE stub_flags kernel32 user32 gdi32 advapi32 shell32 ole32)
target_link_options(Setup PRIVATE -nostdlib -Wl,-T,${CMAKE_SOURCE_DIR}/cmake/stub.ld -Wl,--orphan-handling=error)
set_target_properties(Setup PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/stub.ld)
# The run-time pieces are compiled as plain objects, outside the link-time
# optimisation: the compiler's own calls (strlen, memmove) and the entry point
# that the linker looks for exist only after it, so it would drop them as
# unreferenced. The string loops are the library: the compiler must not turn
# one back into a call to the very function it implements.
set_source_files_properties(${STUB_RUNTIME_SOURCES} PROPERTIES COMPILE_OPTIONS -fno-lto)
set_source_files_properties(${CMAKE_SOURCE_DIR}/framework/string_functions.cpp
  PROPERTIES COMPILE_OPTIONS "-fno-lto;-fno-tree-loop-distribute-patterns")
set_target_properties(Setup PROPERTIES OUTPUT_NAME Setup SUFFIX .exe)
target_link_options(Setup PRIVATE -Wl,-Map=${CMAKE_BINARY_DIR}/Setup.map)  # read by bench/stub_size_map.py

# The linker's file holds blocks that only cost: headers in two blocks that
# fit in one, and import lookup tables no loader needs.
# cmake/compact_pe_image.cpp takes them out. A small tool for the build
# machine, built with its own compiler.
find_program(HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(COMPACT_PE_IMAGE ${CMAKE_BINARY_DIR}/compact_pe_image)
add_custom_command(OUTPUT ${COMPACT_PE_IMAGE}
  COMMAND ${HOST_CXX} -O2 -std=c++17 -Wall -Wextra -o ${COMPACT_PE_IMAGE} ${CMAKE_SOURCE_DIR}/cmake/compact_pe_image.cpp
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/compact_pe_image.cpp
  COMMENT "Building compact_pe_image for the build machine")
add_custom_target(compact_pe_image_tool DEPENDS ${COMPACT_PE_IMAGE})
add_dependencies(Setup compact_pe_image_tool)
add_custom_command(TARGET Setup POST_BUILD COMMAND ${COMPACT_PE_IMAGE} $<TARGET_FILE:Setup>)

# The decompressor segment: freestanding, position-independent code with no
# data, no imports and no compiler-generated tables or library calls.
# -mtune=generic: the instructions stay i586's, but they are scheduled for
# the processors installers meet today rather than for the Pentium that
# -march=i586 alone tunes for; the decoder runs about a fifth faster.
add_library(decompressor_objects OBJECT ${DECODER_SOURCES}
  ${CMAKE_SOURCE_DIR}/codec/freestanding.c ${CMAKE_SOURCE_DIR}/codec/blob_entry.c)
target_include_directories(decompressor_objects PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(decompressor_objects PRIVATE
  -O2 -march=i586 -mtune=generic -ffreestanding -fno-builtin -fno-jump-tables -fno-tree-switch-conversion
  -fno-tree-loop-distribute-patterns -mno-sse -mno-mmx -fno-asynchronous-unwind-tables
  -fno-stack-protector -fno-ident -Wall -Wextra)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/decompressor.bin
  COMMAND ${CMAKE_SOURCE_DIR}/cmake/link_decompressor.sh ${CMAKE_C_COMPILER} ${CMAKE_OBJCOPY}
          ${TOOL_PREFIX}-objdump ${TOOL_PREFIX}-nm ${CMAKE_SOURCE_DIR}/codec/blob.ld
          ${CMAKE_BINARY_DIR}/decompressor.bin $<TARGET_OBJECTS:decompressor_objects>
  DEPENDS decompressor_objects $<TARGET_OBJECTS:decompressor_objects>
          ${CMAKE_SOURCE_DIR}/codec/blob.ld ${CMAKE_SOURCE_DIR}/cmake/link_decompressor.sh
  COMMAND_EXPAND_LISTS
  COMMENT "Linking the decompressor segment")
add_custom_target(decompressor ALL DEPENDS ${CMAKE_BINARY_DIR}/decompressor.bin)

add_subdirectory(sample)
add_subdirectory(tests/wine)
