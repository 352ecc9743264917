# Our own targets build with warnings as errors; third-party headers come in as SYSTEM.
function(zandrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  # The fuzzing build uses another compiler, whose extra warnings are not what it is for.
  if(NOT ZANDREL_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 at -O3 reports overlapping copies inside libstdc++'s own string concatenation
  # (`"|" + text`) that cannot happen; the check stays on for other compilers and levels.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
  endif()
endfunction()
