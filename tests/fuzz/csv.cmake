# The CSV reader's libFuzzer target (clang only). Included from the fuzz folder's CMakeLists,
# after the data-file target; the data layer is compiled into the target itself, libcsv is
# linked as Debian ships it.
#
# The target runs as a CTest test labelled "fuzz" for PLEXIMA_FUZZ_SECONDS seconds. New inputs
# it finds go to a corpus in the build folder; the committed seeds are only read.

# The data layer's sources, as the data-file target takes them: the CSV reader leans on its
# number, date and text helpers, whichever files they live in.
add_executable(fuzz_csv ${CMAKE_CURRENT_LIST_DIR}/fuzz_csv.cpp ${PLEXIMA_FUZZ_DATA_SOURCES})
target_include_directories(fuzz_csv PRIVATE ${PROJECT_SOURCE_DIR} ${CSV_INCLUDE_DIR})
target_compile_definitions(fuzz_csv PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
target_compile_options(fuzz_csv PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(fuzz_csv PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_csv PRIVATE $<TARGET_PROPERTY:plexima_data,LINK_LIBRARIES>
                      plexima_warnings)

set(PLEXIMA_CSV_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/corpus/csv)
file(MAKE_DIRECTORY ${PLEXIMA_CSV_CORPUS})
add_test(NAME fuzz_csv
         COMMAND fuzz_csv -max_total_time=${PLEXIMA_FUZZ_SECONDS} -max_len=4096
                 -rss_limit_mb=2048 ${PLEXIMA_CSV_CORPUS} ${CMAKE_CURRENT_LIST_DIR}/corpus/csv)
set_tests_properties(fuzz_csv PROPERTIES LABELS fuzz TIMEOUT 900)
