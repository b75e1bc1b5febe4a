# JUCE is compiled once per configuration into a static library that every target links.
# JUCE's modules are INTERFACE libraries whose sources compile into whoever links them, so the
# library links them privately and re-exports their include paths and definitions instead.

set(KESTROVAN_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

if(WIN32)
    # Debian's JUCE always uses the system libpng and libjpeg: JUCE links them itself on Linux,
    # the static Windows builds of scripts/windows-deps.sh are linked here. (JUCE 7.0.5 turns its
    # Windows Media reader off in every MinGW build, whatever is defined here.)
    pkg_check_modules(KESTROVAN_WINDOWS_IMAGES REQUIRED IMPORTED_TARGET libpng libjpeg)
endif()

# How our targets are compiled, for speed: the framework's headers are most of what each of our
# sources compiles (some 200 000 lines once preprocessed), so every target parses them once, into a
# precompiled header, and compiles its sources eight at a time, as one unit each, so that the
# headers they share and the templates they use are compiled once per eight. `kind` names the
# headers: "engine" (processors, audio files and devices), "interface" (all of the above and the
# interface's), "host" (the plug-in hosting side of the tests).
#
# A source that includes the system's window headers (X11, Windows) is compiled on its own: their
# macros (None, Status, KeyPress, min, max ...) would reach the sources compiled with it. Names in
# anonymous namespaces are shared by the sources of one unit, so they must differ from file to file.
#
# With TESTS the target is a test's: the test framework's header joins the framework's, and its own
# sources are optimised lightly whatever the configuration, as what the tests check is the
# libraries, built as configured. Test targets of one kind are compiled alike, so the first one
# made in a configuration parses the headers for all of them.
function(kestrovan_compile_in_units target kind)
    cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})

    if(kind STREQUAL "engine")
        set(headers <juce_audio_processors/juce_audio_processors.h> <juce_audio_formats/juce_audio_formats.h>
                    <juce_audio_devices/juce_audio_devices.h>)
    elseif(kind STREQUAL "interface")
        set(headers <juce_audio_utils/juce_audio_utils.h>)
    elseif(kind STREQUAL "host")
        set(headers <juce_audio_processors/juce_audio_processors.h>)
    else()
        message(FATAL_ERROR "kestrovan_compile_in_units: unknown kind ${kind}")
    endif()

    if(ARG_TESTS)
        list(APPEND headers <gtest/gtest.h>)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
    endif()

    get_property(sharedHeaders GLOBAL PROPERTY KESTROVAN_TEST_HEADERS_${kind})

    if(ARG_TESTS AND sharedHeaders)
        target_precompile_headers(${target} REUSE_FROM ${sharedHeaders})
    else()
        target_precompile_headers(${target} PRIVATE ${headers})

        if(ARG_TESTS)
            set_property(GLOBAL PROPERTY KESTROVAN_TEST_HEADERS_${kind} ${target})
        endif()
    endif()

    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)

    get_target_property(sources ${target} SOURCES)
    get_target_property(sourceDir ${target} SOURCE_DIR)

    foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${sourceDir}")

        if(path MATCHES "\\.cpp$" AND EXISTS "${path}")
            file(STRINGS "${path}" windowHeaders REGEX "^ *# *(include <(X11/|windows\\.h)|define JUCE_GUI_BASICS_INCLUDE_XHEADERS)")

            if(windowHeaders)
                set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endif()
    endforeach()
endfunction()

# The framework's symbols stay inside the plug-in's shared library, which hosts load beside others.
function(kestrovan_hide_juce_symbols name)
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        VISIBILITY_INLINES_HIDDEN ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()

function(kestrovan_add_juce_library name)
    cmake_parse_arguments(ARG "" "" "MODULES;DEFINITIONS" ${ARGN})

    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE ${ARG_MODULES}
        PRIVATE juce::juce_recommended_config_flags
        PUBLIC PkgConfig::KESTROVAN_CODECS ZLIB::ZLIB)

    if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
        target_link_libraries(${name} PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    elseif(TARGET PkgConfig::KESTROVAN_WINDOWS_IMAGES)
        target_link_libraries(${name} PUBLIC PkgConfig::KESTROVAN_WINDOWS_IMAGES)
    endif()

    target_compile_definitions(${name}
        PUBLIC ${KESTROVAN_JUCE_DEFINITIONS} ${ARG_DEFINITIONS}
        INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name}
        INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)

    if(MINGW)
        # JUCE 7.0.5 uses the DXGI factory it asks for without checking that it got one, and
        # crashed before its first window showed wherever Direct3D cannot start. Its one call of
        # CreateDXGIFactory is routed through the shell's guard, which hands back a factory without
        # adapters instead; the framework's own sources stay as Debian installs them. The guard is
        # compiled into the JUCE library itself (the editor's sources leave it out): the linker
        # takes the wrapped symbol only from the archive that refers to it or a later one, and
        # the host test's own JUCE library needs it as much as the application's.
        set(guard "${PROJECT_SOURCE_DIR}/editor/shell/PlatformDisplayAdapters.cpp")
        target_sources(${name} PRIVATE "${guard}")
        set_source_files_properties("${guard}" TARGET_DIRECTORY ${name}
            PROPERTIES COMPILE_OPTIONS "${KESTROVAN_WARNINGS}" INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}")
        target_link_options(${name} INTERFACE "LINKER:--wrap=CreateDXGIFactory")
    endif()

    kestrovan_hide_juce_symbols(${name})
endfunction()

# Modules compiled on top of a library of kestrovan_add_juce_library that holds everything they
# depend on: their own sources only. So the modules that do not change with what sits on them are
# compiled once per configuration, and only the plug-in hosting module twice (hosting off for the
# deliverables, on for the host-level tests). HEADERS are the modules' header-only companions.
function(kestrovan_add_juce_modules name)
    cmake_parse_arguments(ARG "" "BASE" "MODULES;HEADERS;DEFINITIONS" ${ARGN})

    add_library(${name} STATIC)
    target_link_libraries(${name} PUBLIC ${ARG_BASE} ${ARG_HEADERS} PRIVATE juce::juce_recommended_config_flags)

    foreach(module IN LISTS ARG_MODULES)
        get_target_property(sources ${module} INTERFACE_SOURCES)
        get_target_property(definitions ${module} INTERFACE_COMPILE_DEFINITIONS)
        target_sources(${name} PRIVATE ${sources})
        target_compile_definitions(${name} PUBLIC ${definitions})
    endforeach()

    target_compile_definitions(${name} PUBLIC ${ARG_DEFINITIONS})
    kestrovan_hide_juce_symbols(${name})
endfunction()
