// The artists' contact sheet: an index page beside the exported stand-ins that shows every
// picture the game names, with its file name and size, and the picture the game uses now
// (drawn or real) where one is found on the asset search path.
#pragma once

#include <string>

namespace play {

// Writes DIR/index.html for the stand-ins exported into DIR. False with `why` when the page
// cannot be written.
bool writeContactSheet(const std::string& dir, std::string& why);

// Text made safe inside HTML, and a file name made safe as a relative link.
std::string htmlText(const std::string& s);
std::string linkTo(const std::string& name);

}  // namespace play
