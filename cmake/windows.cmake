# The Windows build: everything that runs on Windows or under Wine.

# Every program lands in the build folder itself, where the Wine tests find them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The stub must stay small: no exceptions, no RTTI, no unwind tables, unused
# functions dropped, static so it imports only the system's own DLLs.
add_library(stub_flags INTERFACE)
target_compile_options(stub_flags INTERFACE
  -Os -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-threadsafe-statics
  -ffunction-sections -fdata-sections -Wall -Wextra)
target_link_options(stub_flags INTERFACE
  -static -s -mwindows -Wl,--gc-sections -Wl,--no-insert-timestamp)
target_include_directories(stub_flags INTERFACE ${CMAKE_SOURCE_DIR})

add_executable(Setup WIN32
  ${STUB_SOURCES} ${FRAMEWORK_SOURCES} ${PLATFORM_FREE_SOURCES}
  ${CMAKE_SOURCE_DIR}/res/setup.rc)
target_link_libraries(Setup PRIVATE stub_flags)
set_target_properties(Setup PROPERTIES OUTPUT_NAME Setup SUFFIX .exe)

add_subdirectory(tests/wine)
