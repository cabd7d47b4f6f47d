// Linked into the executables of the sanitizer build only: no library is unloaded before the
// process ends. The OpenGL driver keeps the memory it allocated in its own globals; once SDL
// unloads it at shutdown, the leak check at exit no longer sees those globals and reports all of
// that memory as leaked, from stack frames it can no longer name. Kept loaded, the driver's memory
// is still in reach at exit, like that of every other library.
extern "C" int dlclose(void*) { return 0; }
