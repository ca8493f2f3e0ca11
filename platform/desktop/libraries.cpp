/*
 * Compares the loaded libraries with an earlier snapshot and pins the newcomers.
 */
#include "platform/desktop/libraries.h"

#include <dlfcn.h>
#include <link.h>

namespace ve::desktop {

std::set<std::string> loadedLibraries() {
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is reported with an empty name and is skipped.
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

void keepLoadedSince(const std::set<std::string>& before) {
    // RTLD_NOLOAD only finds libraries still mapped; RTLD_NODELETE then keeps them mapped through
    // later dlclose calls.
    for (const std::string& name : loadedLibraries())
        if (!before.count(name)) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace ve::desktop
