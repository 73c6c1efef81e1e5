# The view file reader's libFuzzer target (clang only). Included from the fuzz folder's
# CMakeLists; the reader is compiled into the target itself so the fuzzer sees its branches, the
# plane kinds it names come from the planes library.
#
# The target runs as a CTest test labelled "fuzz" for PLEXIMA_FUZZ_SECONDS seconds. New inputs
# it finds go to a corpus in the build folder; the committed seeds are only read.

add_executable(fuzz_viewfile ${CMAKE_CURRENT_LIST_DIR}/fuzz_viewfile.cpp
                             ${PROJECT_SOURCE_DIR}/viewfile/ViewFile.cpp)
target_include_directories(fuzz_viewfile PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(fuzz_viewfile PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
target_compile_options(fuzz_viewfile PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(fuzz_viewfile PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_viewfile PRIVATE plexima_planes plexima_warnings)

set(PLEXIMA_VIEWFILE_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/corpus/viewfile)
file(MAKE_DIRECTORY ${PLEXIMA_VIEWFILE_CORPUS})
add_test(NAME fuzz_viewfile
         COMMAND fuzz_viewfile -max_total_time=${PLEXIMA_FUZZ_SECONDS} -max_len=4096
                 -rss_limit_mb=2048 ${PLEXIMA_VIEWFILE_CORPUS}
                 ${CMAKE_CURRENT_LIST_DIR}/corpus/viewfile)
set_tests_properties(fuzz_viewfile PROPERTIES LABELS fuzz TIMEOUT 900)
