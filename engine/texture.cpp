#include "engine/texture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/log.h"
#include "engine/standins.h"

namespace ve {

Texture* Texture::create(std::string name, int w, int h) {
    return makeAutoreleased<Texture>(std::move(name), w, h);
}

namespace {
Texture::DestroyListener destroyListener = nullptr;
uint64_t nextSerial = 1;
}  // namespace

Texture::Texture(std::string n, int w, int h)
    : name_(std::move(n)), w_(w), h_(h), serial_(nextSerial++), visible_(0, 0, float(w), float(h)) {}

void Texture::setVisibleRect(const Rect& r) {
    // Kept inside the picture, so a quad is never stretched past what it shows.
    float x0 = std::clamp(r.minX(), 0.0f, float(w_)), x1 = std::clamp(r.maxX(), 0.0f, float(w_));
    float y0 = std::clamp(r.minY(), 0.0f, float(h_)), y1 = std::clamp(r.maxY(), 0.0f, float(h_));
    visible_ = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

void Texture::setDestroyListener(DestroyListener fn) { destroyListener = fn; }

Texture::~Texture() {
    if (destroyListener) destroyListener(this);
}

Rect visibleBounds(const Image& img) {
    const int w = img.width, h = img.height;
    if (w <= 0 || h <= 0 || img.rgba.size() != size_t(w) * size_t(h) * 4) return Rect(0, 0, float(std::max(0, w)), float(std::max(0, h)));
    int top = -1, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &img.rgba[size_t(y) * size_t(w) * 4];
        int x = 0;
        while (x < w && row[x * 4 + 3] == 0) ++x;
        if (x == w) continue;  // a fully transparent row
        left = std::min(left, x);
        int r = w - 1;  // stops at x at the latest
        while (r > right && r > x && row[r * 4 + 3] == 0) --r;
        right = std::max(right, r);
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return Rect();
    // One transparent pixel kept around the rest: filtered edges sample it as on the whole picture.
    int x0 = std::max(0, left - 1), y0 = std::max(0, top - 1);
    int x1 = std::min(w, right + 2), y1 = std::min(h, bottom + 2);
    return Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0));
}

namespace {
// The pixels of `r` (whole pixels inside the picture) cut out of a whole picture.
std::shared_ptr<const Image> cut(Image&& whole, const Rect& r) {
    int x0 = int(r.minX()), y0 = int(r.minY()), w = int(r.size.width), h = int(r.size.height);
    if (x0 == 0 && y0 == 0 && w == whole.width && h == whole.height) return std::make_shared<const Image>(std::move(whole));
    auto part = std::make_shared<Image>();
    part->width = std::max(0, w);
    part->height = std::max(0, h);
    part->rgba.resize(size_t(part->width) * size_t(part->height) * 4);
    for (int y = 0; y < part->height; ++y)
        std::memcpy(&part->rgba[size_t(y) * size_t(part->width) * 4],
                    &whole.rgba[(size_t(y0 + y) * size_t(whole.width) + size_t(x0)) * 4], size_t(part->width) * 4);
    return part;
}
}  // namespace

void Texture::keepPart(std::shared_ptr<const Image> part, const Rect& where) {
    part_ = std::move(part);
    setVisibleRect(where);
    whole_.reset();
}

namespace {
bool everyPixelOpaque(const Image& img) {
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) return false;
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 255) return false;
    return true;
}
}  // namespace

void Texture::setImage(Image img) {
    Rect r = img.width == w_ && img.height == h_ ? visibleBounds(img) : Rect(0, 0, float(img.width), float(img.height));
    opaque_ = r == Rect(0, 0, float(w_), float(h_)) && everyPixelOpaque(img);
    if (!(img.width == w_ && img.height == h_)) {
        // Pixels of another size than the picture: shown whole, stretched as before.
        part_ = std::make_shared<const Image>(std::move(img));
        visible_ = Rect(0, 0, float(w_), float(h_));
        whole_.reset();
    } else {
        keepPart(cut(std::move(img), r), r);
    }
    ++generation;
}

void Texture::loadPixels() {
    if (part_) return;
    const ImageProvider& p = TextureCache::instance().imageProvider();
    if (!standIn_ && !path_.empty() && p.decode) {
        Image img;
        if (p.decode(path_, img) && img.width == w_ && img.height == h_) {
            Rect r = visibleBounds(img);
            keepPart(cut(std::move(img), r), r);
            return;
        }
        logAs(LogLevel::Warning, LogCategory::Engine, "texture: cannot decode \"%s\", drawing its stand-in", name_.c_str());
        standIn_ = true;
        opaque_ = false;
        if (p.standInBounds) setVisibleRect(p.standInBounds(name_, w_, h_));
    }
    if (p.standInBounds && p.standInPart) {
        // The part was fixed when the picture was loaded; only that much is drawn.
        keepPart(p.standInPart(name_, w_, h_, visible_), visible_);
    } else if (p.drawStandIn) {
        Image img = p.drawStandIn(name_, w_, h_);
        Rect r = img.width == w_ && img.height == h_ ? visibleBounds(img) : Rect(0, 0, float(w_), float(h_));
        if (img.width == w_ && img.height == h_) keepPart(cut(std::move(img), r), r);
        else keepPart(std::make_shared<const Image>(std::move(img)), Rect(0, 0, float(w_), float(h_)));
    } else {
        auto img = std::make_shared<Image>();
        img->width = w_;
        img->height = h_;
        img->rgba.assign(size_t(w_) * size_t(h_) * 4, 255);
        keepPart(std::move(img), Rect(0, 0, float(w_), float(h_)));
    }
}

const Image& Texture::visiblePixels() {
    loadPixels();
    return *part_;
}

const Image& Texture::image() {
    loadPixels();
    const Rect full(0, 0, float(w_), float(h_));
    if (visible_ == full && part_->width == w_ && part_->height == h_) return *part_;
    if (!whole_) {
        whole_ = std::make_unique<Image>();
        whole_->width = w_;
        whole_->height = h_;
        whole_->rgba.assign(size_t(w_) * size_t(h_) * 4, 0);
        int x0 = int(visible_.minX()), y0 = int(visible_.minY());
        int pw = std::min(part_->width, w_ - x0), ph = std::min(part_->height, h_ - y0);
        for (int y = 0; y < ph; ++y)
            std::memcpy(&whole_->rgba[(size_t(y0 + y) * size_t(w_) + size_t(x0)) * 4],
                        &part_->rgba[size_t(y) * size_t(part_->width) * 4], size_t(std::max(0, pw)) * 4);
    }
    return *whole_;
}

TextureCache& TextureCache::instance() {
    static TextureCache* c = new TextureCache();  // outlives every node at exit
    return *c;
}

namespace {

// What is at `path`: nothing, a regular file, or something else (a folder, a pipe, a device),
// judged without opening it, so a pipe cannot block the game before its first frame.
enum class Entry { Missing, Regular, Other };
Entry entryAt(const std::string& path) {
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    if (ec || st.type() == std::filesystem::file_type::not_found) return Entry::Missing;
    return st.type() == std::filesystem::file_type::regular ? Entry::Regular : Entry::Other;
}

// Opens a regular file for reading, never blocking (the file may have been swapped for a pipe
// since it was looked at). -1 with the reason otherwise.
int openRegular(const std::string& path, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ENOENT ? "missing" : errno == EACCES ? "permission denied" : std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return -1;
    }
    return fd;
}

// Whether the file at `path`, links followed, lies inside one of the folders (themselves with
// links followed). A link from one asset folder to a picture in another is fine; a link out of
// them all (to a home folder, /proc, a device) would hand the game a file nobody put there for it.
bool staysInside(const std::string& path, const std::vector<std::string>& dirs) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec) return false;
    for (const std::string& d : dirs) {
        const fs::path root = fs::canonical(d.empty() ? "." : d, ec);
        if (ec) continue;
        auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
        if (r == root.end()) return true;
    }
    return false;
}

}  // namespace

std::string findAssetFile(const std::vector<std::string>& dirs, const std::string& name, std::string* problem) {
    // Names come from game code, but keep a name from reaching outside the asset folders.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return {};
    for (auto& d : dirs) {
        std::string p = d.empty() ? name : d + "/" + name;
        switch (entryAt(p)) {
            case Entry::Missing: continue;
            case Entry::Other:
                if (problem && problem->empty()) *problem = "is not a regular file";
                continue;
            case Entry::Regular:
                if (!staysInside(p, dirs)) {
                    if (problem && problem->empty()) *problem = "is a link leading out of the asset folders";
                    continue;
                }
                if (::access(p.c_str(), R_OK) == 0) return p;
                if (problem && problem->empty()) *problem = "is unreadable (permission denied)";
                continue;
        }
    }
    return {};
}

std::string TextureCache::locate(const std::string& name, std::string* problem) const {
    return findAssetFile(dirs_, name, problem);
}

std::string TextureCache::fullPathFor(const std::string& name) const { return locate(name, nullptr); }

bool readPngSize(const std::string& path, int& w, int& h, std::string* why) {
    std::string openWhy;
    int fd = openRegular(path, openWhy);
    if (fd < 0) { if (why) *why = openWhy; return false; }
    unsigned char hdr[24];
    size_t got = 0;
    while (got < sizeof hdr) {
        ssize_t n = ::read(fd, hdr + got, sizeof hdr - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got < 24) { if (why) *why = "truncated"; return false; }
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, hdr) || std::string(reinterpret_cast<char*>(hdr + 12), 4) != "IHDR") {
        if (why) *why = "not a PNG";
        return false;
    }
    auto be = [&](int o) { return (uint32_t(hdr[o]) << 24) | (uint32_t(hdr[o + 1]) << 16) | (uint32_t(hdr[o + 2]) << 8) | hdr[o + 3]; };
    uint32_t W = be(16), H = be(20);
    if (W == 0 || H == 0 || W > uint32_t(TextureCache::kMaxSide) || H > uint32_t(TextureCache::kMaxSide)) {
        if (why) *why = "absurd size";
        return false;
    }
    w = int(W);
    h = int(H);
    return true;
}

size_t TextureCache::decodedBytes() const {
    size_t n = 0;
    for (auto& [k, t] : textures_) {
        if (!t->isStandIn() && t->hasImage()) n += size_t(t->pixelWidth()) * size_t(t->pixelHeight()) * 4;
        // A stand-in is drawn (only its visible part) when it is first shown: counted from the start.
        if (t->isStandIn()) n += size_t(t->visibleRect().size.width) * size_t(t->visibleRect().size.height) * 4;
    }
    return n;
}

bool TextureCache::readFile(const std::string& name, std::string& path, int& w, int& h, Image& decoded,
                            std::string& problem, size_t heldBytes) const {
    std::string why;
    path = locate(name, &problem);
    if (path.empty()) return false;
    if (!readPngSize(path, w, h, &why)) {
        problem = why == "not a regular file" ? "is not a regular file" : "is unreadable (" + why + ")";
        return false;
    }
    if (!provider_.decode) return true;  // no decoder in this build: the header is all there is to go by
    // Only a picture that really decodes may give its size to the layout: a header alone can
    // claim anything.
    size_t bytes = size_t(w) * size_t(h) * 4;
    if (bytes + heldBytes > decodedBudget_) {
        char text[96];
        std::snprintf(text, sizeof text, "would pass the decoded-picture budget of %zu MB", decodedBudget_ >> 20);
        problem = text;
        return false;
    }
    if (!provider_.decode(path, decoded) || decoded.width != w || decoded.height != h || decoded.rgba.size() != bytes) {
        problem = "is unreadable (does not decode)";
        return false;
    }
    return true;
}

Texture* TextureCache::load(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    int w = kDefaultSide, h = kDefaultSide;
    std::string problem, path;
    Image decoded;
    bool accepted = readFile(name, path, w, h, decoded, problem, decodedBytes());
    // A file still on its way is no fault: the picture waits as its stand-in, unannounced.
    bool waiting = !accepted && problem.empty() && path.empty() && awaited_ && awaited_(name);
    Rect standInPart(0, 0, 0, 0);
    bool drawnEmpty = false;
    if (!accepted) {
        if (const StandInEntry* e = StandInManifest::instance().find(name)) {
            w = e->width;
            h = e->height;
        } else {
            w = h = kDefaultSide;
        }
        if (problem.empty()) problem = "not found";
        standInPart = provider_.standInBounds ? provider_.standInBounds(name, w, h) : Rect(0, 0, float(w), float(h));
        // Stand-ins are pixels too: one whose drawn part would pass the budget keeps its size
        // (layout and touch areas) but is drawn empty.
        const size_t bytes = size_t(standInPart.size.width) * size_t(standInPart.size.height) * 4;
        drawnEmpty = bytes > 0 && bytes + decodedBytes() > decodedBudget_;
        if (drawnEmpty)
            logAs(LogLevel::Warning, LogCategory::Engine,
                  "texture: \"%s\" %s, using its stand-in drawn empty (its pixels would pass the decoded-picture "
                  "budget of %zu MB)", name.c_str(), problem.c_str(), decodedBudget_ >> 20);
        else if (!waiting)
            logAs(LogLevel::Warning, LogCategory::Engine, "texture: \"%s\" %s, using its stand-in", name.c_str(), problem.c_str());
    }
    // Owned by the cache alone (not by the frame's autorelease pool): purgeUnused() can tell an
    // unused picture by its single reference at any moment, even in the frame it was loaded.
    auto owned = RefPtr<Texture>::adopt(new Texture(name, w, h));
    Texture* t = owned.get();
    textures_[name] = std::move(owned);
    t->setStandIn(!accepted);
    if (accepted) {
        t->setPath(path);
        // Its transparent margins are found now, once (setImage trims them), so what a frame
        // covers never depends on whether a renderer has drawn the picture yet.
        if (provider_.decode) t->setImage(std::move(decoded));
    } else if (drawnEmpty) {
        t->setVisibleRect(Rect());
    } else if (provider_.standInBounds) {
        t->setVisibleRect(standInPart);
    }
    return t;
}

bool TextureCache::arrive(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end() || !it->second->isStandIn()) return true;
    Texture* t = it->second.get();
    int w = 0, h = 0;
    std::string problem, path;
    Image decoded;
    // Its stand-in's part is counted in decodedBytes() and goes when the file's pixels come.
    const size_t own = size_t(t->visibleRect().size.width) * size_t(t->visibleRect().size.height) * 4;
    if (!readFile(name, path, w, h, decoded, problem, decodedBytes() - std::min(own, decodedBytes()))) {
        if (problem.empty()) problem = "not found";
        logAs(LogLevel::Warning, LogCategory::Engine, "texture: \"%s\" %s, using its stand-in", name.c_str(), problem.c_str());
        return false;
    }
    // The texture keeps its size (sprites are laid out with it); a file of another size is shown
    // whole over it.
    t->setStandIn(false);
    t->setPath(path);
    if (provider_.decode) {
        t->setImage(std::move(decoded));
    } else {
        t->part_.reset();
        t->whole_.reset();
        t->setVisibleRect(Rect(0, 0, float(t->w_), float(t->h_)));
        ++t->generation;
    }
    return true;
}

Texture* TextureCache::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::preparePixels(std::vector<Texture*> pictures) {
    std::erase_if(pictures, [](Texture* t) { return !t || t->hasImage(); });
    std::sort(pictures.begin(), pictures.end());
    pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
    if (pictures.empty()) return;
    // Each picture's pixels belong to it alone and the provider's shared caches lock themselves,
    // so pictures can be made side by side; this thread takes its share too.
    std::atomic<size_t> next{0};
    std::mutex failedLock;
    std::exception_ptr failed;  // the first failure (out of memory), raised here once all are done
    auto work = [&] {
        try {
            for (size_t i; (i = next.fetch_add(1)) < pictures.size();) pictures[i]->loadPixels();
        } catch (...) {
            std::lock_guard<std::mutex> g(failedLock);
            if (!failed) failed = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t wanted = std::min({pictures.size() - 1, cores - 1, size_t(7)});
    try {
        while (helpers.size() < wanted) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one do the rest.
    }
#endif
    work();
    for (auto& h : helpers) h.join();
    if (failed) std::rethrow_exception(failed);
}

void TextureCache::purgeUnused() {
    // The cache's own reference is the only one left: no node, render texture or caller holds
    // it. Erasing the entry destroys the texture, its pixels and (through the destroy listener)
    // its GPU object.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->refCount() == 1) it = textures_.erase(it); else ++it;
    }
}

void TextureCache::removeAll() { textures_.clear(); }

std::vector<Texture*> TextureCache::all() const {
    std::vector<Texture*> v;
    for (auto& [k, t] : textures_) v.push_back(t.get());
    return v;
}

}  // namespace ve
