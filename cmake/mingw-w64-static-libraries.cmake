# Loaded through CMAKE_USER_MAKE_RULES_OVERRIDE by the MinGW-w64 toolchain file, after CMake's own
# Windows platform rules: find_library must pick static archives, never DLL import libraries, so
# that nothing links against a DLL that Windows would not have.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
