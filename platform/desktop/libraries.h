// Keeps the shared libraries that SDL and the GL driver load at start-up loaded until the process
// ends. SDL_Quit unloads them (the GL driver, D-Bus), and the allocations those libraries keep
// for the life of the process then look like leaks to a leak checker, with no library left to
// name them. Keeping them mapped costs nothing: the process is about to exit.
#pragma once
#include <set>
#include <string>

namespace ve::desktop {

std::set<std::string> loadedLibraries();
// Every library loaded since `before` stays loaded.
void keepLoadedSince(const std::set<std::string>& before);

}  // namespace ve::desktop
