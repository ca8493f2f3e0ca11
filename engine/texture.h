// Pictures. The texture cache loads a picture once per file name and shares it. Only regular
// files are opened (never a pipe, a device or a folder). Loading a picture reads its file's PNG
// header for its size and walks its chunks to see the file is whole, but decodes nothing: its
// pixels are decoded the first time a frame draws it (a sprite parked outside the window costs
// no pixel memory), and once a renderer has them on the GPU the CPU copy is dropped and decoded
// again from the file only if the GPU loses them. A picture that is not accepted gets the size of
// its stand-in manifest entry (or a small default) and is drawn as its stand-in, with one log
// line naming the file and the reason; one whose file turns out not to decode when first drawn
// keeps its size and is drawn as its stand-in from then on, with the same line.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/ref.h"

namespace ve {

// RGBA8, premultiplied alpha, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class Texture : public Ref {
public:
    VE_CREATABLE
    static Texture* create(std::string name, int w, int h);
    ~Texture() override;
    // Told about every texture as it is destroyed, so a rendering backend can free its GPU object.
    using DestroyListener = void (*)(Texture*);
    static void setDestroyListener(DestroyListener fn);
    const std::string& name() const { return name_; }
    int pixelWidth() const { return w_; }
    int pixelHeight() const { return h_; }
    Size getContentSize() const { return Size(float(w_), float(h_)); }
    // True when the file was missing or unreadable and a stand-in is drawn instead.
    bool isStandIn() const { return standIn_; }
    // True when every pixel of the picture is known to be fully opaque (decoded pictures are
    // checked when their pixels are set; a render texture says so when it clears to an opaque
    // colour): a quad of it drawn over the whole window hides everything drawn before it.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; }
    void setStandIn(bool s) { standIn_ = s; }
    const std::string& path() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }
    // Unique for the life of the process: a new texture never passes for one that died before it,
    // even at the same address.
    uint64_t serial() const { return serial_; }
    // The part of the picture that can show anything (pixels, origin top left): its fully
    // transparent margins cut off, with one transparent pixel kept around the rest so filtered
    // edges look as they do on the whole picture. The whole picture until the margins are known;
    // empty for a picture with nothing visible.
    const Rect& visibleRect() const { return visible_; }
    // False for a picture file that has not been decoded yet: its margins (and whether it is
    // opaque) are not known. A render queue keeps its quads whole until they are.
    bool marginsKnown() const { return marginsKnown_; }

    // The whole picture's CPU pixels (decoded, or drawn for a stand-in, on first use). Built from
    // the visible part and the transparent margins around it; for tools and tests.
    const Image& image();
    // Only the pixels of visibleRect(), row by row: what a backend uploads. Empty when nothing
    // of the picture is visible.
    const Image& visiblePixels();
    // New pixels for the whole picture: its visible part is found again. Pixels given this way
    // have no file to come back from, so they are never dropped.
    void setImage(Image img);
    bool hasImage() const { return part_ != nullptr; }
    // Drops the CPU pixels when they can be made again (decoded from the picture's file, or its
    // stand-in drawn): a backend calls it once the pixels are on the GPU. True when dropped.
    bool releasePixels();
    // Bytes of CPU pixels this picture holds now (its visible part, and the whole picture when
    // image() made it).
    size_t cpuBytes() const { return cpuBytes_; }
    // Bytes of CPU pixels all pictures alive hold now (cache, labels, render textures' own).
    static size_t heldCpuBytes() { return heldCpuBytes_.load(std::memory_order_relaxed); }

    // Backend's GPU object; 0 = not uploaded. Cleared by the backend after a context loss.
    uint32_t gpuHandle = 0;
    // Bumped whenever the pixels change, so backends re-upload.
    uint32_t generation = 0;

private:
    Texture(std::string n, int w, int h);
    friend class TextureCache;
    std::string name_, path_;
    int w_, h_;
    uint64_t serial_;
    Rect visible_;
    bool standIn_ = false, opaque_ = false;
    bool marginsKnown_ = true;
    bool reproducible_ = false;  // the pixels come from the file or the stand-in, not setImage()
    void setVisibleRect(const Rect& r);
    // Makes the CPU pixels when there are none. "" when the picture came out as it should; else
    // why its file gave none (it is a stand-in from now on), for the caller's one log line.
    // `overBudget`: a first decode of the file would pass the decoded-picture budget;
    // `standInEmpty`: so would its stand-in, which is then drawn empty.
    std::string loadPixels(bool overBudget = false, bool standInEmpty = false);
    void keepPart(std::shared_ptr<const Image> part, const Rect& where);
    void countBytes();
    std::shared_ptr<const Image> part_;   // pixels of visible_ (may be shared between textures)
    std::unique_ptr<Image> whole_;        // image(), made on request
    size_t cpuBytes_ = 0;
    static std::atomic<size_t> heldCpuBytes_;
};

// Filled in by the rendering backend: decode a file into pixels, or draw a stand-in picture.
struct ImageProvider {
    // Returns false for an unreadable file, with a short reason in `why` ("corrupt (a chunk fails
    // its CRC check)"); the cache then falls back to the stand-in and names the reason in its line.
    std::function<bool(const std::string& path, Image& out, std::string* why)> decode;
    std::function<Image(const std::string& name, int w, int h)> drawStandIn;
    // Optional, faster: where the stand-in of a w x h picture can paint anything (pixels, origin
    // top left; empty when nothing), and its pixels inside a given rectangle only, shared for
    // the life of the process (each stand-in is drawn once).
    std::function<Rect(const std::string& name, int w, int h)> standInBounds;
    std::function<std::shared_ptr<const Image>(const std::string& name, int w, int h, const Rect& part)> standInPart;
};

// The smallest rectangle holding every pixel of `img` that is not fully transparent, grown by
// one pixel on each side where the picture has room (empty when every pixel is transparent).
Rect visibleBounds(const Image& img);

class TextureCache {
public:
    static TextureCache& instance();

    // Folders searched in order for picture files (the first with the file wins).
    void setSearchPaths(std::vector<std::string> dirs) { dirs_ = std::move(dirs); }
    void addSearchPath(const std::string& dir) { dirs_.push_back(dir); }
    const std::vector<std::string>& searchPaths() const { return dirs_; }
    // The first regular, readable file with this name in the search folders; "" when none.
    std::string fullPathFor(const std::string& name) const;

    Texture* load(const std::string& name);
    Texture* find(const std::string& name) const;
    // Decodes or draws the pixels of every picture here that has none yet, several at a time
    // on the machine's cores: a scene's first frame needs dozens of pictures at once. Pictures
    // already holding pixels (and null entries) are passed over. A picture whose file does not
    // decode (or would pass the budget) becomes its stand-in; the log lines come in list order.
    void preparePixels(std::vector<Texture*> pictures);
    // Drops every picture nothing else holds (no node, render texture, action or caller). The
    // director calls it after each scene change, once the old scene is gone.
    void purgeUnused();
    void removeAll();
    size_t size() const { return textures_.size(); }
    std::vector<Texture*> all() const;

    // Pictures a host is still fetching (a web page downloads each scene's pictures while the game
    // runs). A name this answers true for, with no file there yet, is made as its stand-in without
    // the missing-picture warning; arrive() gives that same texture its pixels once the file is in
    // place, so every sprite already showing it changes with it. Hosts whose files are all there
    // from the start leave it unset.
    void setAwaited(std::function<bool(const std::string& name)> awaited) { awaited_ = std::move(awaited); }
    // A stand-in whose file the host is still fetching.
    bool isAwaited(const Texture* t) const { return t && t->isStandIn() && awaited_ && awaited_(t->name()); }
    // The file of `name` has arrived: a picture made as its stand-in takes the file's pixels
    // (decoded, as every picture is, when a frame next draws it). True
    // when the picture now shows the file (or was never loaded: the next load finds the file);
    // false, with one log line naming the file and the reason, when the file does not load, and
    // the picture stays its stand-in.
    bool arrive(const std::string& name);

    void setImageProvider(ImageProvider p) { provider_ = std::move(p); }
    const ImageProvider& imageProvider() const { return provider_; }

    // Largest picture side accepted; larger claims are treated as broken.
    static constexpr int kMaxSide = 4096;
    static constexpr int kDefaultSide = 64;
    // CPU memory of pictures held at once, stand-ins included; a picture whose first decode would
    // pass it is drawn as its stand-in (at the size it was laid out with), and a stand-in whose
    // drawn part would pass it is drawn empty (at its size). The game's own pictures need a small
    // part of it.
    static constexpr size_t kDecodedBudgetBytes = size_t(256) << 20;
    void setDecodedBudget(size_t bytes) { decodedBudget_ = bytes; }
    // CPU bytes of pictures held now, decoded files and drawn stand-ins: the trimmed parts actually kept.
    size_t decodedBytes() const;
    // Picture files decoded since start (a picture decoded again after its CPU copy was dropped
    // counts again).
    unsigned long decodes() const { return decodes_.load(std::memory_order_relaxed); }

private:
    friend class Texture;
    std::string locate(const std::string& name, std::string* problem) const;
    void report(const std::string& name, const std::string& problem);
    // Finds the file of `name` and reads its size (looking the file over without decoding it when
    // there is a decoder): true with its path and size, or false with what is wrong in `problem`
    // ("" when there is no file at all).
    bool readFile(const std::string& name, std::string& path, int& w, int& h, std::string& problem) const;
    std::function<bool(const std::string&)> awaited_;
    size_t decodedBudget_ = kDecodedBudgetBytes;
    std::vector<std::string> dirs_;
    std::map<std::string, RefPtr<Texture>> textures_;
    // Names whose refusal was logged: a picture dropped and loaded again says it once.
    std::set<std::string> reported_;
    std::atomic<unsigned long> decodes_{0};
    ImageProvider provider_;
};

// The first readable regular file `name` in the folders, in order ("" when none). Names that
// climb out of the folders are refused; `problem`, when given, gets why a file that exists was
// passed over (not a regular file, permission denied).
std::string findAssetFile(const std::vector<std::string>& dirs, const std::string& name, std::string* problem = nullptr);

// The one PNG header rule: the first 24 bytes of a file hold the signature and the IHDR chunk with
// the width and height. False when they are not a PNG's (`why` "not a PNG"; `isPng`, when given,
// is then false) or claim a side of 0 or beyond TextureCache::kMaxSide (`why` "absurd size WxH").
bool pngHeader(const unsigned char* first24, size_t n, int& w, int& h, std::string* why, bool* isPng = nullptr);

// Reads the width and height from a PNG file's header; false if the file is missing, too short,
// has a wrong signature or claims a size of 0 or beyond TextureCache::kMaxSide.
bool readPngSize(const std::string& path, int& w, int& h, std::string* why = nullptr);
// readPngSize, and the file's chunks walked without decoding: each lies inside the file, image
// data is there and the end chunk closes it (a file cut short or padded with garbage fails).
bool readWholePngSize(const std::string& path, int& w, int& h, std::string* why = nullptr);

}  // namespace ve
