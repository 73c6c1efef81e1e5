# The map-set layout's libFuzzer target (clang only): regions' outlines from bytes. Included from
# the fuzz folder's CMakeLists; the layout's sources are compiled into the target itself so they
# carry the coverage instrumentation and the sanitizers, Qt's painting is linked as it is.
#
# The target runs as a CTest test labelled "fuzz" for PLEXIMA_FUZZ_SECONDS seconds. New inputs
# it finds go to a corpus in the build folder; the committed seeds are only read.

set(PLEXIMA_MAPSET_DIR ${PROJECT_SOURCE_DIR}/mapset)
add_executable(fuzz_mapsetlayout ${CMAKE_CURRENT_LIST_DIR}/fuzz_mapsetlayout.cpp
                                 ${PLEXIMA_MAPSET_DIR}/MapSetLayout.cpp
                                 ${PLEXIMA_MAPSET_DIR}/MapSetFit.cpp
                                 ${PLEXIMA_MAPSET_DIR}/RegionGroups.cpp
                                 ${PLEXIMA_MAPSET_DIR}/PoleOfInaccessibility.cpp)
target_include_directories(fuzz_mapsetlayout PRIVATE ${PLEXIMA_MAPSET_DIR})
target_compile_definitions(fuzz_mapsetlayout PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
target_compile_options(fuzz_mapsetlayout PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(fuzz_mapsetlayout PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_mapsetlayout PRIVATE Qt6::Gui plexima_warnings)

set(PLEXIMA_MAPSETLAYOUT_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/corpus/mapsetlayout)
file(MAKE_DIRECTORY ${PLEXIMA_MAPSETLAYOUT_CORPUS})
# -detect_leaks=0: Qt's platform plugin keeps what it allocates for the whole run
add_test(NAME fuzz_mapsetlayout
         COMMAND fuzz_mapsetlayout -max_total_time=${PLEXIMA_FUZZ_SECONDS} -max_len=2048
                 -rss_limit_mb=2048 -timeout=10 -detect_leaks=0 ${PLEXIMA_MAPSETLAYOUT_CORPUS}
                 ${CMAKE_CURRENT_LIST_DIR}/corpus/mapsetlayout)
set_tests_properties(fuzz_mapsetlayout PROPERTIES LABELS fuzz TIMEOUT 900)
