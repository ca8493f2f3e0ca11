// The CPU side of pictures and text: decoding picture files, drawing stand-ins from their manifest
// entry, measuring and rasterising label text, and writing PNGs. Needs no GL context, so the
// headless null path and the tests use it as well as every real target. This is the folder's
// public face; its other headers are what the folder's files share among themselves.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/standins.h"
#include "engine/texture.h"

namespace ve::pictures {

// Installs the decoder and stand-in drawing into TextureCache and the font metrics and rasteriser
// into Label. Safe to call more than once.
void installImageProvider();

// Decodes a PNG file into premultiplied RGBA (nothing else is decoded). Refuses files whose header claims a side
// of 0 or beyond TextureCache::kMaxSide before any pixel memory is reserved, files with a chunk
// running past the end or failing its CRC, and palette pictures with a pixel index past their
// palette. `why` gets a short reason on failure ("missing", "truncated or corrupt", "absurd size
// 100000x100000", "corrupt (a chunk fails its CRC check)", ...).
bool decodeImageFile(const std::string& path, Image& out, std::string* why = nullptr);

// The stand-in of one manifest entry: its shape in its colour inside its placement rectangle,
// its label centred on it, transparent everywhere else.
Image drawStandIn(const StandInEntry& entry);
// The stand-in for a picture by name: the manifest entry when there is one, else a default
// rounded box labelled with the file name, at the given size.
Image drawStandInNamed(const std::string& name, int w, int h);
// Every pixel that stand-in can paint lies inside this rectangle (pixels, origin top left),
// grown by one transparent pixel; empty when it paints nothing.
Rect standInBounds(const std::string& name, int w, int h);
// Its pixels inside `part` only, drawn once per process and shared after that.
std::shared_ptr<const Image> standInPart(const std::string& name, int w, int h, const Rect& part);

// Font files: "Arial" and any unknown name map to DejaVu Sans, looked for in VELVET_FONT_DIR, each
// asset folder's fonts/ and the system's DejaVu folders, in that order. A file that is not a
// regular file, is larger than 32 MB or fails the font checks is one log line, and the next file
// found is used. The path of the file in use; empty when none can be used (text is then not drawn).
std::string fontFileFor(const std::string& fontName);
// Forgets the fonts read so far, good and refused: the next text reads the font files again.
void forgetFonts();
// Checks a TrueType font's bytes before any of them is used: every table, character map, metric,
// kerning record and glyph outline the text drawing reads must lie inside the file. False with
// the reason ("not a TrueType font", "truncated or corrupt (...)", ...) otherwise.
bool checkFont(const std::vector<unsigned char>& fontBytes, std::string* why = nullptr);
// `text` in white on transparent with the font in `fontBytes`, as large as it measures (at most
// 4096 pixels a side). False with the reason when the font is refused or the size is not in (0, 512].
bool rasterizeTextWithFont(const std::vector<unsigned char>& fontBytes, const std::string& text, float size, Image& out,
                           std::string* why = nullptr);
// The pixel size of a (possibly multi-line) text; an estimate when no font file is available.
Size measureText(const std::string& text, const std::string& fontName, float size);
// White text on transparent, premultiplied, w x h.
Image rasterizeText(const std::string& text, const std::string& fontName, float size, int w, int h);

// An opaque picture as JPEG (quality 1..100) in memory: screenshots embedded in pages stay small.
bool encodeJpeg(const Image& img, int quality, std::vector<unsigned char>& out, std::string* error = nullptr);

// Writes premultiplied RGBA as a straight-alpha PNG. Creates no folders.
bool writePng(const std::string& path, const Image& img, std::string* error = nullptr);

// Writes every manifest entry as DIR/NAME (creating DIR and any sub-folders a name holds).
// Returns false with a message when DIR cannot be created or a file cannot be written; `count`
// gets the number of pictures written.
bool exportStandIns(const std::string& dir, std::string* error = nullptr, int* count = nullptr);

}  // namespace ve::pictures
