# The TGA reader's libFuzzer target (clang only). Included from the fuzz folder's CMakeLists.
# The reader is compiled into the target itself so that only it carries the fuzzer's coverage
# instrumentation; AddressSanitizer checks every read and write of the pixel buffer.
#
# The target runs as a CTest test labelled "fuzz" for PLEXIMA_FUZZ_SECONDS seconds. New inputs
# it finds go to a corpus in the build folder; the committed seeds are only read.

set(PLEXIMA_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs as a test")

add_executable(fuzz_targa ${CMAKE_CURRENT_LIST_DIR}/fuzz_targa.cpp
                          ${PROJECT_SOURCE_DIR}/planes/TargaImage.cpp)
target_include_directories(fuzz_targa PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(fuzz_targa PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(fuzz_targa PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_targa PRIVATE plexima_warnings)

set(PLEXIMA_TARGA_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/corpus/targa)
file(MAKE_DIRECTORY ${PLEXIMA_TARGA_CORPUS})
add_test(NAME fuzz_targa
         COMMAND fuzz_targa -max_total_time=${PLEXIMA_FUZZ_SECONDS} -max_len=4096
                 -rss_limit_mb=2048 ${PLEXIMA_TARGA_CORPUS}
                 ${CMAKE_CURRENT_LIST_DIR}/corpus/targa)
set_tests_properties(fuzz_targa PROPERTIES LABELS fuzz TIMEOUT 900)
