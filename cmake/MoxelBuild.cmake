# House build rules: warnings, sanitizers, linker, and helpers that keep each
# area one library and each subsystem one test executable.

add_compile_options(-Wall -Wextra)
# A warning in the project's own code fails the build. Debian's headers come
# in as system includes, where the compiler does not warn; a compiler newer
# than the one the tree is kept clean with may be let through with OFF.
option(MOXEL_WARNINGS_AS_ERRORS "Fail the build on a compiler warning" ON)
if(MOXEL_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
# g++ 12 at -O3 warns -Wrestrict, -Warray-bounds, -Wstringop-overflow and
# -Wstringop-overread inside libstdc++'s own string code (its inlined memcpy
# in a string's move, append or construction from a literal), on paths its
# length checks make unreachable (GCC bug 105329 and its kin), with nothing
# of ours in the report. Only its optimised builds are spared; the debug
# build keeps the four checks for our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(
    "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CONFIG:Release>>:-Wno-restrict;-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread>")
endif()

# The job queue's lock-free containers swap a pointer and a tag together:
# only code that includes Threading/AtomicOps128.h links this, and the
# instruction must be the processor's own (no library call, no lock).
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -mcx16)
check_cxx_source_compiles("
#if !defined(__GCC_HAVE_SYNC_COMPARE_AND_SWAP_16)
#error the 128-bit compare-and-swap is not the processor's own instruction
#endif
volatile unsigned __int128 word = 0;
int main() { return static_cast<int>(__sync_val_compare_and_swap(&word, 0, 1)); }" MOXEL_LOCK_FREE_CAS128)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT MOXEL_LOCK_FREE_CAS128)
  message(FATAL_ERROR "This compiler and processor give no lock-free 128-bit compare-and-swap, which the job queue needs")
endif()
add_library(moxel_lockfree128 INTERFACE)
target_compile_options(moxel_lockfree128 INTERFACE -mcx16)
add_library(Moxel::LockFree128 ALIAS moxel_lockfree128)

if(MOXEL_SANITIZE)
  set(MOXEL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${MOXEL_SANITIZER_FLAGS})
  add_link_options(${MOXEL_SANITIZER_FLAGS})
endif()

# The engine's libraries are static (one self-contained program) unless the
# build asks for shared ones: the test build does, so that its many test
# programs hold their own code and load the engine, linked once, beside it.
set(MOXEL_LIBRARY_TYPE STATIC CACHE STRING "Kind of library moxel_add_library makes: STATIC or SHARED")
set_property(CACHE MOXEL_LIBRARY_TYPE PROPERTY STRINGS STATIC SHARED)
if(NOT MOXEL_LIBRARY_TYPE MATCHES "^(STATIC|SHARED)$")
  message(FATAL_ERROR "MOXEL_LIBRARY_TYPE is ${MOXEL_LIBRARY_TYPE}: STATIC or SHARED")
endif()
# Code that reads the engine's per-thread variables addresses them as the
# kind of library they live in allows.
if(MOXEL_LIBRARY_TYPE STREQUAL "SHARED")
  add_compile_definitions(MOXEL_SHARED_LIBRARIES)
endif()

# The concurrency tests also run under ThreadSanitizer, in a build of its
# own (it cannot be combined with AddressSanitizer).
if(MOXEL_SANITIZE_THREAD)
  set(MOXEL_THREAD_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${MOXEL_THREAD_SANITIZER_FLAGS})
  # g++ warns at every standalone fence that ThreadSanitizer does not model
  # it: an order only a fence gives would show as a report, not hide one.
  add_compile_options(-Wno-tsan)
  add_link_options(${MOXEL_THREAD_SANITIZER_FLAGS})
endif()

# Sanitized builds keep the system heap under the engine's allocators, so the
# sanitizers see every block; the fuzz build sets this for its own flags.
if(MOXEL_SANITIZE OR MOXEL_SANITIZE_THREAD OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(MOXEL_SANITIZED ON)
endif()

find_program(MOXEL_MOLD mold)
if(MOXEL_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/MoxelLayers.cmake)

# moxel_add_library(<name> [FOLDERS ...] [DEPS ...])
# One library per area, of MOXEL_LIBRARY_TYPE, made of the .cpp files of the
# calling folder and of the named subfolders (one per concern of an area split by concern);
# headers sit beside the sources and are included from the repository root
# ("Runtime/Memory/MemoryHub.h").
function(moxel_add_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(folders ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(folder ${ARG_FOLDERS})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
    list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  endforeach()
  add_library(${name} ${MOXEL_LIBRARY_TYPE} ${sources})
  set_property(GLOBAL APPEND PROPERTY MOXEL_LAYERED_LIBRARIES ${name})
  # The layer check reads the includes of every folder the library is made of.
  set_target_properties(${name} PROPERTIES MOXEL_SOURCE_FOLDERS "${folders}")
  # Jumbo batches keep a cold build (a fresh CI machine) short; sources keep
  # their file-local names distinct so any batch compiles.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# moxel_add_test_program(<target> [SHARDS <count>] [STARTS_PLAYER])
# CTest runs a test program as one process, so start-up under the sanitizers
# is paid once and process-wide state starts fresh per program; a long one
# runs as <count> processes, each taking every count-th test (GoogleTest's
# sharding): a program that runs for more than about ten seconds under the
# sanitizers is split so that no shard does. One test runs by name with the
# program's --gtest_filter.
# A program whose tests start the player in child processes keeps two
# processes busy at a time (itself and the engine it started), so ctest
# counts two processors for each of its processes: ctest -j N then never runs
# more of them at once than N processors hold, however loaded the machine.
# Dynamic TLS is left out of the leak checker's roots, since its scan of a
# driver's TLS blocks crashes the checker at exit after some orders of GL
# tests; fewer roots can only add leak reports, never hide one.
# The tests a program lists as long (<target>.LongTests.txt beside the
# CMakeLists.txt that adds it: a test's full name a line, "#" starting a
# comment such as its measured time, "# 160 s", which sets its time-out to
# five times that when it is above the preset's) run as a process each, and the shards
# share the rest: a shard's time no longer depends on how many long tests its
# share of the order happens to catch. A listed name that names no test
# fails its process, so a renamed test cannot drop out unseen.
# The processes of a program that runs as several share one folder for the
# data they build from the content (MOXEL_TEST_BUILT_CONTENT), emptied by a
# setup test at the start of every ctest run, so each variant is built once
# a run rather than once a process.
function(moxel_add_test_program target)
  cmake_parse_arguments(ARG "STARTS_PLAYER" "SHARDS" "" ${ARGN})
  set(processors 1)
  if(ARG_STARTS_PLAYER)
    set(processors 2)
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  set(environment "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0")
  set(long_tests)
  set(long_list ${CMAKE_CURRENT_SOURCE_DIR}/${target}.LongTests.txt)
  if(EXISTS ${long_list})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${long_list})
    file(STRINGS ${long_list} lines)
    foreach(line ${lines})
      set(measured 0)
      if(line MATCHES "#[ ]*([0-9]+) s")
        set(measured ${CMAKE_MATCH_1})
      endif()
      string(REGEX REPLACE "#.*" "" line "${line}")
      string(STRIP "${line}" line)
      if(line)
        list(APPEND long_tests ${line})
        set(measured_${line} ${measured})
      endif()
    endforeach()
  endif()
  set(fixture)
  if(long_tests OR ARG_SHARDS GREATER 1)
    set(built_content ${PROJECT_BINARY_DIR}/Tests/BuiltContent/${target})
    add_test(NAME ${target}.fresh_built_content COMMAND ${CMAKE_COMMAND} -E rm -rf ${built_content})
    set_tests_properties(${target}.fresh_built_content PROPERTIES LABELS ${target} FIXTURES_SETUP ${target}.built_content)
    set(fixture ${target}.built_content)
    list(APPEND environment "MOXEL_TEST_BUILT_CONTENT=${built_content}")
  endif()
  foreach(long_test ${long_tests})
    add_test(NAME ${target}.${long_test} COMMAND ${target})
    set_tests_properties(${target}.${long_test} PROPERTIES LABELS ${target} PROCESSORS ${processors}
      ENVIRONMENT "${environment};GTEST_FILTER=${long_test}" FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests"
      FIXTURES_REQUIRED "${fixture}")
    # A measured time keeps the test within a fifth of its time-out, never
    # under the preset's 300 s.
    math(EXPR timeout "${measured_${long_test}} * 5")
    if(timeout GREATER 300)
      set_tests_properties(${target}.${long_test} PROPERTIES TIMEOUT ${timeout})
    endif()
  endforeach()
  if(long_tests)
    list(JOIN long_tests ":" excluded)
    list(APPEND environment "GTEST_FILTER=-${excluded}")
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    set(test ${target})
    if(ARG_SHARDS GREATER 1)
      set(test ${target}.${index})
    endif()
    add_test(NAME ${test} COMMAND ${target})
    set_tests_properties(${test} PROPERTIES LABELS ${target} PROCESSORS ${processors} ENVIRONMENT
      "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}" FIXTURES_REQUIRED "${fixture}")
  endforeach()
endfunction()

# moxel_add_test_suite(<name> [MAIN <library>] [SHARDS <count>] [STARTS_PLAYER] [UNBATCHED] FOLDERS ... [DEPS ...])
# One GoogleTest executable per subsystem, made of the .cpp files of the
# given test folders (each mirrors a source folder). A folder that needs a
# test program of its own (a fresh process) adds it in its CMakeLists.txt.
# Its files compile in batches (moxel_batch_test_programs) unless UNBATCHED:
# a program whose files still repeat file-local names compiles them apart.
function(moxel_add_test_suite name)
  cmake_parse_arguments(ARG "STARTS_PLAYER;UNBATCHED" "MAIN;SHARDS" "FOLDERS;DEPS" ${ARGN})
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
  add_executable(${name} ${sources})
  if(NOT ARG_MAIN)
    set(ARG_MAIN moxel_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_MAIN} ${ARG_DEPS} moxel_test_environment GTest::gtest GTest::gmock)
  # GoogleTest's headers, precompiled once for every test program (Tests/),
  # with the definitions they were compiled with.
  target_precompile_headers(${name} REUSE_FROM moxel_test_precompiled)
  target_link_libraries(${name} PRIVATE moxel_test_precompiled)
  # Every program sits in the build's Tests folder, wherever its sources are.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/Tests)
  set(starts_player)
  if(ARG_STARTS_PLAYER)
    set(starts_player STARTS_PLAYER)
  endif()
  moxel_add_test_program(${name} SHARDS ${ARG_SHARDS} ${starts_player})
  if(NOT ARG_UNBATCHED)
    moxel_batch_test_programs(${name})
  endif()
endfunction()

# moxel_batch_test_programs(<target> ...)
# Compiles each program's test files in batches of sixteen: most of a test
# file's compile time goes to generating code for the same templates
# (GoogleTest's assertions and printers, the engine's transfer functions)
# that its neighbours instantiate too, so a batch costs about half of its
# files compiled apart, and a batch of sixteen a fifth less than two of
# eight. A batched program's files keep their file-local names
# distinct, as an engine library's do. Once included into its batch a file's
# fixture in an unnamed namespace is a base of GoogleTest's test classes,
# which GCC would warn of as if it came from a header.
function(moxel_batch_test_programs)
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endforeach()
endfunction()

# moxel_add_managed_library(<name> [UNBATCHED] [FOLDERS ...] [DEPS ...])
# One assembly of the scripting layer, made of the .cpp files of the calling
# folder and of the named subfolders (one per namespace that has its own). Its classes register themselves from static objects that nothing
# references, which a static library would let the linker drop; so it is an
# OBJECT library, and every program that uses it links it directly (object
# files reach only the targets that link the library themselves), or, where
# the engine's libraries are shared, links the one shared library of every
# assembly (Managed/CMakeLists.txt, MOXEL_MANAGED_ASSEMBLIES). It stands
# on the script runtime and the internal-call declarations: DEPS may name
# other assemblies only, never an engine library. An assembly that
# has no sources yet is an interface library with nothing to link. Its files
# compile in jumbo batches as an engine library's do, with file-local names
# kept distinct, unless UNBATCHED: an assembly whose files still repeat
# file-local names compiles them one by one.
function(moxel_add_managed_library name)
  cmake_parse_arguments(ARG "UNBATCHED" "" "FOLDERS;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE moxel_scriptruntime moxel_internalcalls ${ARG_DEPS})
  else()
    add_library(${name} OBJECT ${sources})
    if(NOT ARG_UNBATCHED)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
      # A coroutine's frame holding a file-local type counts, once the file
      # is included into its batch, as a header's type of internal linkage.
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    # Its objects go into a shared library where the engine's are shared.
    if(MOXEL_LIBRARY_TYPE STREQUAL "SHARED")
      set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC moxel_scriptruntime moxel_internalcalls ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY MOXEL_MANAGED_LIBRARIES ${name})
  # Checked once every target is complete, so links added later count too
  # (a deferred call reads its arguments late, hence the name spelt out).
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL moxel_check_managed_library [[${name}]])")
endfunction()

function(moxel_check_managed_library name)
  get_property(managed GLOBAL PROPERTY MOXEL_MANAGED_LIBRARIES)
  get_target_property(type ${name} TYPE)
  if(NOT type STREQUAL "OBJECT_LIBRARY" AND NOT type STREQUAL "INTERFACE_LIBRARY")
    message(FATAL_ERROR "${name} is a ${type}: a scripting-layer assembly is an object library, "
      "or the linker drops its class registrations")
  endif()
  set(links)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(values ${name} ${property})
    if(values)
      list(APPEND links ${values})
    endif()
  endforeach()
  foreach(link ${links})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(NOT link STREQUAL "moxel_scriptruntime" AND NOT link STREQUAL "moxel_internalcalls" AND NOT link IN_LIST managed)
      message(FATAL_ERROR "${name} links ${link}: the scripting layer links the script runtime and other "
        "assemblies only, and reaches the engine through internal calls")
    endif()
  endforeach()
endfunction()
