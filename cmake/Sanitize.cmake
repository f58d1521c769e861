# VORNAXIS_SANITIZE builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer. Undefined behaviour stops the program like a
# memory error does, so any finding fails the test that met it.
option(VORNAXIS_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VORNAXIS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# VORNAXIS_SANITIZE_THREAD builds with ThreadSanitizer instead, to look for
# races between threads (the zip engine's compression workers); Qt itself is
# not instrumented, so only our own code is judged.
option(VORNAXIS_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(VORNAXIS_SANITIZE_THREAD)
  if(VORNAXIS_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
