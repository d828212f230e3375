# One interface target that every library and program of the project links: the language
# standard, the warnings and the optional sanitizers live here and nowhere else.
add_library(fe_common INTERFACE)
target_compile_features(fe_common INTERFACE cxx_std_20)
target_compile_options(fe_common INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 reports -Wrestrict on plain std::string assignments once they are inlined at -O2 (GCC bug
# 105329, fixed in GCC 13); the warning is false there and cannot be silenced at the call site.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(fe_common INTERFACE -Wno-restrict)
endif()
if(FE_WERROR)
    target_compile_options(fe_common INTERFACE -Werror)
endif()
if(FE_SANITIZE)
    target_compile_options(fe_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
    target_link_options(fe_common INTERFACE -fsanitize=address,undefined)
endif()
if(FE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "FE_FUZZ needs clang (CXX=clang++): libFuzzer is clang's")
    endif()
    # Everything the fuzz targets link is instrumented for libFuzzer's coverage and checked by the
    # sanitizers; only the targets link libFuzzer's own main (fuzz/).
    target_compile_options(fe_common INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                               -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(fe_common INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(fe_common INTERFACE ${PROJECT_SOURCE_DIR})
