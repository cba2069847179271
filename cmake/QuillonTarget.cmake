# Settings every target of our own gets: strict warnings as errors, optional sanitizers.
# A fuzzing build instruments every target for the fuzzer's coverage and always runs the
# sanitizers; only the fuzz targets themselves link the fuzzer's driver (fuzz/CMakeLists.txt).
if(QUILLON_SANITIZE OR QUILLON_FUZZ)
  set(QUILLON_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()
if(QUILLON_FUZZ)
  set(QUILLON_SANITIZER_COMPILE_FLAGS ${QUILLON_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
else()
  set(QUILLON_SANITIZER_COMPILE_FLAGS ${QUILLON_SANITIZER_FLAGS})
endif()

function(quillon_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
  if(QUILLON_SANITIZER_FLAGS)
    target_compile_options(${target} PRIVATE ${QUILLON_SANITIZER_COMPILE_FLAGS})
    # GCC's uninitialised-use analysis reports false positives on instrumented code (a QString held
    # in a std::variant, for one); the uninstrumented build keeps the warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
    target_link_options(${target} PUBLIC ${QUILLON_SANITIZER_FLAGS})
  endif()
endfunction()
