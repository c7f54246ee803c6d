#pragma once
// Looking up a function of a library opened with dlopen, typed.

#include <dlfcn.h>

namespace orvalis {

template <class Fn> bool resolveSymbol(void* module, const char* symbol, Fn& into) {
    into = reinterpret_cast<Fn>(dlsym(module, symbol));
    return into != nullptr;
}

} // namespace orvalis
