# Hardening for every program we ship: bounds-checked libc calls, stack canaries, stack-clash
# probes, a position-independent executable and a read-only relocation table resolved at start.
# Sanitizer and fuzzing builds have their own instrumentation, which source fortification only
# gets in the way of; fortification also needs the optimiser, so unoptimised builds go without it.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)

function(zandrel_enable_hardening)
  if(ZANDREL_SANITIZE OR ZANDREL_FUZZ)
    return()
  endif()
  check_cxx_compiler_flag(-fstack-clash-protection HAVE_STACK_CLASH_PROTECTION)
  add_compile_options(-fstack-protector-strong)
  if(HAVE_STACK_CLASH_PROTECTION)
    add_compile_options(-fstack-clash-protection)
  endif()
  # Level 3 where the C library and compiler know it (glibc 2.34, GCC 12), level 2 otherwise.
  check_cxx_source_compiles("
    #include <features.h>
    #if !__GLIBC_PREREQ(2, 34) || (defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 12)
    #error no level 3
    #endif
    int main() { return 0; }" HAVE_FORTIFY_SOURCE_3)
  if(HAVE_FORTIFY_SOURCE_3)
    set(fortify_level 3)
  else()
    set(fortify_level 2)
  endif()
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${fortify_level}>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endfunction()
