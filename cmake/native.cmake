# The native build: host tools and every test that needs no Windows.
enable_testing()

add_library(setup_logic STATIC ${PLATFORM_FREE_SOURCES})
target_include_directories(setup_logic PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(setup_logic PRIVATE -Wall -Wextra)

add_subdirectory(tests/unit)
