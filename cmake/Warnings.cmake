# Our own targets build with warnings as errors; third-party headers come in as SYSTEM.
function(zandrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
endfunction()
