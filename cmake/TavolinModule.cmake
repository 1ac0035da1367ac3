# Shared settings and the functions every module uses:
#   tavolin_add_module(<target> [PRECOMPILE_JSON] [INCLUDE_DIR <dir>] SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
#   tavolin_add_tests(<target> LABEL <label> SOURCES ... [DEPS ...] [ENVIRONMENT NAME=value ...])
#   tavolin_link_lean(<program> [HOT_FUNCTIONS <file>])
#   tavolin_runtime_library_name(<variable> <library file>)
# A module's public headers live in <module>/include/<Module>/ and are included as <Module/File.hpp>;
# INCLUDE_DIR names another folder of the module for them.
# A test label is the module's folder name, lower-case with hyphens, and for the preview engine's
# modules the engine's name first (kelvara-slide-core, orvessa-presentation-layout), so one label
# never names two modules: `ctest -L '^themes$'` runs one module, `ctest -L kelvara` all of Kelvara's.

function(tavolin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A unity build includes each source into a batch file, so GCC takes every source for a
    # header and flags each test fixture kept in an anonymous namespace. The build without
    # batches still checks real headers for this.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(TAVOLIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(TAVOLIN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The sanitizers' instrumentation defeats GCC's flow analysis, which then reports values
    # inside the standard library (std::function in std::regex, member pointers) as possibly
    # uninitialised. The build without sanitizers keeps the warning as an error.
    target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
  endif()
endfunction()

if(TAVOLIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TAVOLIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVOLIN_FUZZ needs clang (scripts/fuzz.sh configures it)")
  endif()
  if(TAVOLIN_SANITIZE OR TAVOLIN_TSAN)
    message(FATAL_ERROR "TAVOLIN_FUZZ brings its own sanitizers")
  endif()
  # Every library is instrumented for coverage and checked by both sanitizers; any
  # undefined behaviour stops the run so the fuzzer keeps the input. Configured as a Debug
  # build so assertions stay on; -O1 and line tables keep it quick to build and to run.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
                      -O1 -gline-tables-only)
  add_link_options(-fsanitize=address,undefined)
endif()

option(TAVOLIN_TSAN "Build with ThreadSanitizer" OFF)
if(TAVOLIN_TSAN)
  if(TAVOLIN_SANITIZE)
    message(FATAL_ERROR "TAVOLIN_TSAN and TAVOLIN_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Most sources of the modules that set PRECOMPILE_JSON reach the JSON library through
# <Platform/JSON.hpp>; parsing it and instantiating its templates is a large share of each
# compile. Under clang (the fuzz build) those modules precompile it once. GCC 12 is left out:
# with a precompiled header it reports libstdc++'s own inlined code as if it were ours
# (-Warray-bounds), which -Werror turns into failures.
function(tavolin_add_module target)
  cmake_parse_arguments(M "PRECOMPILE_JSON" "INCLUDE_DIR" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT M_INCLUDE_DIR)
    set(M_INCLUDE_DIR include)
  endif()
  add_library(${target} STATIC ${M_SOURCES})
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/${M_INCLUDE_DIR}")
  target_link_libraries(${target} PUBLIC ${M_PUBLIC_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  # Each function and object in a section of its own, so a program that links the module
  # with tavolin_link_lean() keeps only the code it reaches.
  target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  if(M_PRECOMPILE_JSON AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <string> <vector>)
    # Without the time stamp in the header, ccache can reuse what it compiled against it.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  tavolin_warnings(${target})
endfunction()

function(tavolin_add_tests target)
  if(NOT TAVOLIN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "LABEL" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  tavolin_warnings(${target})
  # The variables reach each test as one list property. gtest_discover_tests expands the
  # properties three times before set_tests_properties sees them (CMake 3.25), so each separator
  # is escaped for all three.
  set(environment "TAVOLIN_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${T_ENVIRONMENT})
  string(REPLACE ";" "\\\\\\\\\\\\\\;" environment "${environment}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${T_LABEL}"
               ENVIRONMENT "${environment}")
endfunction()

# Links a program with only the code it reaches from main, and with only the shared libraries
# that code calls: a module's other entry points (and the libraries they alone use) stay out
# of the program's memory and start-up.
#
# HOT_FUNCTIONS names a list of the functions its usual work runs (one mangled name a line, as
# scripts/preview-hot-functions.sh writes it), which lld then places side by side: the system
# maps code a block of pages at a time, so the same functions scattered over the program make
# most of it resident. Without lld the program is linked as before, its code only spread out.
function(tavolin_link_lean target)
  cmake_parse_arguments(L "" "HOT_FUNCTIONS" "" ${ARGN})
  target_link_options(${target} PRIVATE -Wl,--gc-sections -Wl,--as-needed -Wl,-O1)
  if(NOT L_HOT_FUNCTIONS)
    return()
  endif()
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" TAVOLIN_HAVE_LLD)
  if(TAVOLIN_HAVE_LLD)
    # Names the list lacks (renamed or removed functions) are no fault: the list only orders.
    target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${L_HOT_FUNCTIONS}"
                        "LINKER:--no-warn-symbol-ordering")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${L_HOT_FUNCTIONS}")
  endif()
endfunction()

# Links a module with a system library: its shared library, or in a program that sets the
# property TAVOLIN_STATIC_LIBRARIES, the library's archives from the same Debian package (a
# program that links them this way carries the code it uses itself and is rebuilt when they
# change). The headers come from INCLUDES either way.
#   tavolin_link_system_library(<module> <PUBLIC|PRIVATE> <imported target>
#                               [INCLUDES <dir>...] ARCHIVES <library name>...)
function(tavolin_link_system_library target scope imported)
  cmake_parse_arguments(S "" "" "INCLUDES;ARCHIVES" ${ARGN})
  set(static "$<BOOL:$<TARGET_PROPERTY:TAVOLIN_STATIC_LIBRARIES>>")
  target_include_directories(${target} ${scope} ${S_INCLUDES})
  target_link_libraries(${target} ${scope} "$<$<NOT:${static}>:${imported}>")
  foreach(name IN LISTS S_ARCHIVES)
    string(MAKE_C_IDENTIFIER "TAVOLIN_ARCHIVE_${name}" variable)
    find_library(${variable} NAMES "lib${name}.a" REQUIRED)
    target_link_libraries(${target} ${scope} "$<${static}:${${variable}}>")
  endforeach()
endfunction()

# Has a program carry the system libraries named with tavolin_link_system_library, and the
# C++ library, instead of loading them: a short-lived program then starts without binding
# their symbols and keeps resident only the pages of the code it runs. The unwinder stays the
# shared one, which the C library's own frames (std::call_once runs in pthread_once) unwind
# with: an exception crossing them under a second unwinder would end the program. Builds with
# sanitizers keep the shared libraries, whose runtimes expect them.
function(tavolin_link_static_libraries target)
  if(TAVOLIN_SANITIZE OR TAVOLIN_TSAN OR TAVOLIN_FUZZ)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY TAVOLIN_STATIC_LIBRARIES ON)
  target_link_options(${target} PRIVATE -static-libstdc++)
  target_link_libraries(${target} PRIVATE m ${CMAKE_DL_LIBS})
endfunction()

# The name a shared library goes by at run time (libtiff.so.6 for libtiff.so, which links to
# libtiff.so.6.0.0), for code that loads it with dlopen only when it first needs it.
function(tavolin_runtime_library_name variable library_file)
  file(REAL_PATH "${library_file}" real_file)
  get_filename_component(name "${real_file}" NAME)
  string(REGEX MATCH "^.*\\.so\\.[0-9]+" runtime_name "${name}")
  if(NOT runtime_name)
    message(FATAL_ERROR "Cannot tell the run-time name of ${real_file}")
  endif()
  set(${variable} "${runtime_name}" PARENT_SCOPE)
endfunction()
