# The data-file reader's libFuzzer target (clang only). Included from the fuzz folder's
# CMakeLists. The reader's sources are compiled into the target itself, so only they carry the
# fuzzer's coverage instrumentation and the sanitizers, not the whole GL program.
#
# The target runs as a CTest test labelled "fuzz" for PLEXIMA_FUZZ_SECONDS seconds. New inputs
# it finds go to a corpus in the build folder; the committed seeds are only read.

set(PLEXIMA_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs as a test")

# Every source of the data layer: the readers are chosen among all of them, so a reader added
# there is fuzzed with the rest. The libraries the layer links come with it.
file(GLOB PLEXIMA_FUZZ_DATA_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*.cpp)
add_executable(fuzz_datatable ${CMAKE_CURRENT_LIST_DIR}/fuzz_datatable.cpp
                              ${PLEXIMA_FUZZ_DATA_SOURCES})
target_include_directories(fuzz_datatable PRIVATE ${PROJECT_SOURCE_DIR} ${CSV_INCLUDE_DIR})
target_compile_definitions(fuzz_datatable PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
target_compile_options(fuzz_datatable PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(fuzz_datatable PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_datatable PRIVATE $<TARGET_PROPERTY:plexima_data,LINK_LIBRARIES>
                      plexima_warnings)

set(PLEXIMA_DATATABLE_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/corpus/datatable)
file(MAKE_DIRECTORY ${PLEXIMA_DATATABLE_CORPUS})
# -close_fd_mask=1: the reader's warning lines on standard output would flood the log
add_test(NAME fuzz_datatable
         COMMAND fuzz_datatable -max_total_time=${PLEXIMA_FUZZ_SECONDS} -max_len=4096
                 -rss_limit_mb=2048 -close_fd_mask=1 ${PLEXIMA_DATATABLE_CORPUS}
                 ${CMAKE_CURRENT_LIST_DIR}/corpus/datatable)
set_tests_properties(fuzz_datatable PROPERTIES LABELS fuzz TIMEOUT 900)
