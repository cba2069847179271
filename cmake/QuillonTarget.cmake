# Settings every target of our own gets: strict warnings as errors, optional sanitizers.
if(QUILLON_SANITIZE)
  set(QUILLON_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()

function(quillon_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
  if(QUILLON_SANITIZE)
    target_compile_options(${target} PRIVATE ${QUILLON_SANITIZER_FLAGS})
    target_link_options(${target} PUBLIC ${QUILLON_SANITIZER_FLAGS})
  endif()
endfunction()
