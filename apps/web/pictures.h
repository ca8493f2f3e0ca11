// Pictures that arrive while the game runs. The page starts the game once the engine and the
// title's pictures are in, then downloads each scene's pictures in the background (web/loader.js).
// A picture asked for before its file is in waits as its stand-in, unannounced; while the running
// scene shows such a picture the frame loop holds (the canvas keeps its last frame, the page shows
// its loading bar over it, new touches are ignored) until the page has written the file and the
// texture has taken its pixels, or the page has given up on it (then it is a missing picture).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace velvet::web {

// Whether the page is still downloading this file (a picture or the music track).
bool pageAwaits(const std::string& file);
// Tells the texture cache which pictures are still on their way (the page knows); `settled` is
// told of every file the page has written or given up on, pictures or not.
void installLatePictures(std::function<void(const std::string& file)> settled);
// The pictures of the running scene that are still on their way (empty: nothing to wait for).
std::vector<std::string> awaitedPicturesInUse();
// Something arrived or was given up since the last call: the held frame should look again.
bool picturesChanged();

}  // namespace velvet::web
