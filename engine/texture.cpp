#include "engine/texture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
// glibc's allocator is tuned below so freed pixels go back to the system. Under a sanitizer the
// sanitizer's own allocator serves every block, and glibc's trim would only walk heaps nobody uses.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VE_TUNE_GLIBC_MALLOC 1
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#undef VE_TUNE_GLIBC_MALLOC
#endif
#endif
#endif
#ifdef VE_TUNE_GLIBC_MALLOC
#include <malloc.h>
#endif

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

std::atomic<size_t> Texture::heldCpuBytes_{0};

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
    heldCpuBytes_.fetch_sub(cpuBytes_, std::memory_order_relaxed);
}

void Texture::countBytes() {
    size_t now = (part_ ? part_->rgba.size() : 0) + (whole_ ? whole_->rgba.size() : 0);
    // Unsigned wrap-around makes the difference right in both directions.
    heldCpuBytes_.fetch_add(now - cpuBytes_, std::memory_order_relaxed);
    cpuBytes_ = now;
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
    countBytes();
}

bool Texture::releasePixels() {
    if (!part_ || !reproducible_) return false;
    part_.reset();
    whole_.reset();
    countBytes();
    return true;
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
        countBytes();
    } else {
        keepPart(cut(std::move(img), r), r);
    }
    marginsKnown_ = true;
    reproducible_ = false;
    ++generation;
}

std::string Texture::loadPixels(bool overBudget, bool standInEmpty) {
    if (part_) return {};
    TextureCache& cache = TextureCache::instance();
    const ImageProvider& p = cache.imageProvider();
    const Rect full(0, 0, float(w_), float(h_));
    reproducible_ = true;  // whatever is made below can be made again the same way
    std::string problem;
    if (!standIn_ && !path_.empty() && p.decode) {
        Image img;
        std::string why;
        if (overBudget) {
            char text[96];
            std::snprintf(text, sizeof text, "would pass the decoded-picture budget of %zu MB", cache.decodedBudget_ >> 20);
            problem = text;
        } else if (p.decode(path_, img, &why) && img.width > 0 && img.height > 0 &&
                   img.rgba.size() == size_t(img.width) * size_t(img.height) * 4) {
            cache.decodes_.fetch_add(1, std::memory_order_relaxed);
            if (img.width != w_ || img.height != h_) {
                // A file of another size than the picture was laid out with (one that arrived
                // after it was first shown as its stand-in): shown whole, stretched over it.
                if (!marginsKnown_) opaque_ = everyPixelOpaque(img);
                marginsKnown_ = true;
                keepPart(std::make_shared<const Image>(std::move(img)), full);
                return {};
            }
            Rect r = visibleBounds(img);
            if (!marginsKnown_) {
                opaque_ = r == full && everyPixelOpaque(img);
                marginsKnown_ = true;
            } else if (!(r == visible_)) {
                ++generation;  // the file was replaced since it was first decoded
            }
            keepPart(cut(std::move(img), r), r);
            return {};
        } else {
            problem = "is unreadable (" + (why.empty() ? std::string("does not decode") : why) + ")";
        }
        // It keeps the size it was laid out with; its stand-in is drawn at that size.
        standIn_ = true;
        opaque_ = false;
        setVisibleRect(standInEmpty ? Rect() : p.standInBounds ? p.standInBounds(name_, w_, h_) : full);
        marginsKnown_ = true;
        ++generation;
    }
    if (standInEmpty && !(visible_ == Rect())) {
        setVisibleRect(Rect());
        ++generation;
    }
    if (p.standInBounds && p.standInPart) {
        // The part was fixed when the picture was loaded; only that much is drawn.
        keepPart(p.standInPart(name_, w_, h_, visible_), visible_);
    } else if (p.drawStandIn) {
        Image img = p.drawStandIn(name_, w_, h_);
        Rect r = img.width == w_ && img.height == h_ ? visibleBounds(img) : full;
        if (img.width == w_ && img.height == h_) keepPart(cut(std::move(img), r), r);
        else keepPart(std::make_shared<const Image>(std::move(img)), full);
    } else {
        auto img = std::make_shared<Image>();
        img->width = w_;
        img->height = h_;
        img->rgba.assign(size_t(w_) * size_t(h_) * 4, 255);
        keepPart(std::move(img), full);
    }
    return problem;
}

const Image& Texture::visiblePixels() {
    if (!part_) TextureCache::instance().preparePixels({this});
    return *part_;
}

const Image& Texture::image() {
    if (!part_) TextureCache::instance().preparePixels({this});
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
        countBytes();
    }
    return *whole_;
}

TextureCache& TextureCache::instance() {
    static TextureCache* c = [] {
#ifdef VE_TUNE_GLIBC_MALLOC
        // Pixel buffers are large and live from a decode to an upload or a scene change. glibc
        // serves blocks this large by mmap, which gives each one back when freed, but only until
        // the first such block is freed: then it raises the threshold and serves them from its
        // heaps, which keep freed pages. A fixed threshold keeps pictures given back. And each
        // thread that decodes pictures side by side would get a heap of its own, whose leftover
        // pages stay with the process: two heaps shared by every thread keep that small (the
        // game's threads allocate little outside the rendering thread).
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        mallopt(M_ARENA_MAX, 2);
#endif
        return new TextureCache();  // outlives every node at exit
    }();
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

namespace {

inline uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Reads n bytes at `at`; false when the file ends first.
bool readAt(int fd, off_t at, unsigned char* buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd, buf + got, n - got, at + off_t(got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += size_t(r);
    }
    return true;
}

bool pngHeaderSize(int fd, int& w, int& h, std::string* why) {
    unsigned char hdr[24];
    if (!readAt(fd, 0, hdr, sizeof hdr)) { if (why) *why = "truncated"; return false; }
    return pngHeader(hdr, sizeof hdr, w, h, why);
}

// Every chunk (8 bytes of length and type, the data, 4 bytes of checksum) lies inside the file,
// some image data is there and the end chunk is reached. Reads the chunk heads only.
bool pngChunksWhole(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    const off_t size = st.st_size;
    constexpr long kMaxChunks = 1L << 20;  // a file of empty chunks is not worth walking further
    bool data = false;
    off_t at = 8;
    unsigned char head[8];
    for (long n = 0; n < kMaxChunks && at + 12 <= size && readAt(fd, at, head, sizeof head); ++n) {
        const off_t len = off_t(bigEndian32(head));
        if (len > size - at - 12) return false;
        if (std::memcmp(head + 4, "IDAT", 4) == 0) data = true;
        if (std::memcmp(head + 4, "IEND", 4) == 0) return data;
        at += 12 + len;
    }
    return false;
}

}  // namespace

bool pngHeader(const unsigned char* b, size_t n, int& w, int& h, std::string* why, bool* isPng) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const bool png = n >= 24 && std::equal(sig, sig + 8, b) && std::memcmp(b + 12, "IHDR", 4) == 0;
    if (isPng) *isPng = png;
    if (!png) {
        if (why) *why = "not a PNG";
        return false;
    }
    const uint32_t W = bigEndian32(b + 16), H = bigEndian32(b + 20);
    if (W == 0 || H == 0 || W > uint32_t(TextureCache::kMaxSide) || H > uint32_t(TextureCache::kMaxSide)) {
        if (why) *why = "absurd size " + std::to_string(W) + "x" + std::to_string(H);
        return false;
    }
    w = int(W);
    h = int(H);
    return true;
}

bool readPngSize(const std::string& path, int& w, int& h, std::string* why) {
    std::string openWhy;
    int fd = openRegular(path, openWhy);
    if (fd < 0) { if (why) *why = openWhy; return false; }
    bool ok = pngHeaderSize(fd, w, h, why);
    ::close(fd);
    return ok;
}

bool readWholePngSize(const std::string& path, int& w, int& h, std::string* why) {
    std::string openWhy;
    int fd = openRegular(path, openWhy);
    if (fd < 0) { if (why) *why = openWhy; return false; }
    bool ok = pngHeaderSize(fd, w, h, why);
    if (ok && !pngChunksWhole(fd)) {
        if (why) *why = "does not decode";
        ok = false;
    }
    ::close(fd);
    return ok;
}

size_t TextureCache::decodedBytes() const {
    size_t n = 0;
    for (auto& [k, t] : textures_) n += t->cpuBytes();  // stand-ins' drawn pixels included
    return n;
}

void TextureCache::report(const std::string& name, const std::string& problem) {
    if (problem.empty() || !reported_.insert(name).second) return;
    logAs(LogLevel::Warning, LogCategory::Engine, "texture: \"%s\" %s, using its stand-in", name.c_str(), problem.c_str());
}

bool TextureCache::readFile(const std::string& name, std::string& path, int& w, int& h, std::string& problem) const {
    std::string why;
    path = locate(name, &problem);
    if (path.empty()) return false;
    // With a decoder the whole file is looked over (without decoding it), so a file cut short
    // does not lay the picture out with the size its header claims; the pixels wait for the
    // first frame that draws the picture.
    bool sized = provider_.decode ? readWholePngSize(path, w, h, &why) : readPngSize(path, w, h, &why);
    if (!sized) problem = why == "not a regular file" ? "is not a regular file" : "is unreadable (" + why + ")";
    return sized;
}

Texture* TextureCache::load(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    int w = kDefaultSide, h = kDefaultSide;
    std::string problem, path;
    bool accepted = readFile(name, path, w, h, problem);
    // A file still on its way is no fault: the picture waits as its stand-in, unannounced.
    bool waiting = !accepted && problem.empty() && path.empty() && awaited_ && awaited_(name);
    if (!accepted) {
        if (const StandInEntry* e = StandInManifest::instance().find(name)) {
            w = e->width;
            h = e->height;
        } else {
            w = h = kDefaultSide;
        }
        if (problem.empty()) problem = "not found";
        if (!waiting) report(name, problem);
    }
    // Owned by the cache alone (not by the frame's autorelease pool): purgeUnused() can tell an
    // unused picture by its single reference at any moment, even in the frame it was loaded.
    auto owned = RefPtr<Texture>::adopt(new Texture(name, w, h));
    Texture* t = owned.get();
    textures_[name] = std::move(owned);
    t->setStandIn(!accepted);
    if (accepted) {
        t->setPath(path);
        // Its margins are found when it is first decoded, before any frame covers anything with it.
        t->marginsKnown_ = !provider_.decode;
    } else if (provider_.standInBounds) {
        t->setVisibleRect(provider_.standInBounds(name, w, h));
    }
    return t;
}

bool TextureCache::arrive(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end() || !it->second->isStandIn()) return true;
    Texture* t = it->second.get();
    int w = 0, h = 0;
    std::string problem, path;
    if (!readFile(name, path, w, h, problem)) {
        if (problem.empty()) problem = "not found";
        report(name, problem);
        return false;
    }
    // The texture keeps its size (sprites are laid out with it); a file of another size is shown
    // whole over it. Its stand-in's pixels go; the file is decoded when a frame next draws it.
    t->setStandIn(false);
    t->setPath(path);
    t->part_.reset();
    t->whole_.reset();
    t->countBytes();
    t->opaque_ = false;
    t->setVisibleRect(Rect(0, 0, float(t->w_), float(t->h_)));
    t->marginsKnown_ = !provider_.decode;
    ++t->generation;
    return true;
}

Texture* TextureCache::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::preparePixels(std::vector<Texture*> pictures) {
    // Each picture once, in the order given, so log lines and budget refusals never depend on
    // which thread got there first.
    std::vector<Texture*> list;
    list.reserve(pictures.size());
    for (Texture* t : pictures)
        if (t && !t->hasImage() && std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
    if (list.empty()) return;
    // A file decoded for the first time must fit in the budget with the decoded pixels held
    // now; its whole picture is counted, as the decoder needs it before the margins are cut.
    // Stand-ins are pixels too: one whose drawn part would pass the budget keeps its size (layout
    // and touch areas) but is drawn empty, and so is the stand-in of a file refused for the budget.
    std::vector<char> overBudget(list.size(), 0), standInEmpty(list.size(), 0);
    size_t planned = decodedBytes();
    auto planStandIn = [&](size_t i, const Rect& part) {
        const size_t bytes = size_t(part.size.width) * size_t(part.size.height) * 4;
        if (bytes > 0 && planned + bytes > decodedBudget_) standInEmpty[i] = 1;
        else planned += bytes;
    };
    for (size_t i = 0; i < list.size(); ++i) {
        Texture* t = list[i];
        if (t->isStandIn()) {
            planStandIn(i, t->visible_);
            continue;
        }
        if (t->marginsKnown_ || t->path().empty() || !provider_.decode) continue;
        size_t bytes = size_t(t->pixelWidth()) * size_t(t->pixelHeight()) * 4;
        if (planned + bytes > decodedBudget_) {
            overBudget[i] = 1;
            planStandIn(i, provider_.standInBounds ? provider_.standInBounds(t->name(), t->pixelWidth(), t->pixelHeight())
                                                   : Rect(0, 0, float(t->pixelWidth()), float(t->pixelHeight())));
        } else {
            planned += bytes;
        }
    }
    std::vector<std::string> problems(list.size());
    if (list.size() == 1) {
        problems[0] = list[0]->loadPixels(overBudget[0], standInEmpty[0]);
    } else {
        // Each picture's pixels belong to it alone and the provider's shared caches lock
        // themselves, so pictures can be made side by side; this thread takes its share too.
        std::atomic<size_t> next{0};
        std::mutex failedLock;
        std::exception_ptr failed;  // the first failure (out of memory), raised once all are done
        auto work = [&] {
            try {
                for (size_t i; (i = next.fetch_add(1)) < list.size();)
                    problems[i] = list[i]->loadPixels(overBudget[i], standInEmpty[i]);
            } catch (...) {
                std::lock_guard<std::mutex> g(failedLock);
                if (!failed) failed = std::current_exception();
            }
        };
        std::vector<std::thread> helpers;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
        const size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const size_t wanted = std::min({list.size() - 1, cores - 1, size_t(7)});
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
    for (size_t i = 0; i < list.size(); ++i) {
        report(list[i]->name(), problems[i]);
        if (standInEmpty[i])
            logAs(LogLevel::Warning, LogCategory::Engine,
                  "texture: \"%s\" is drawn empty: its stand-in would pass the decoded-picture budget of %zu MB",
                  list[i]->name().c_str(), decodedBudget_ >> 20);
    }
}

void TextureCache::purgeUnused() {
    // The cache's own reference is the only one left: no node, render texture or caller holds
    // it. Erasing the entry destroys the texture, its pixels and (through the destroy listener)
    // its GPU object.
    size_t before = textures_.size();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->refCount() == 1) it = textures_.erase(it); else ++it;
    }
#ifdef VE_TUNE_GLIBC_MALLOC
    // Pixel buffers of a few megabytes come from the heaps of the threads that decoded them, and
    // glibc keeps freed heap pages: without this, a scene left behind still counts in the
    // process's memory until some later allocation happens to reuse its pages.
    if (textures_.size() != before) malloc_trim(0);
#else
    (void)before;
#endif
}

void TextureCache::removeAll() {
    textures_.clear();
    reported_.clear();
}

std::vector<Texture*> TextureCache::all() const {
    std::vector<Texture*> v;
    for (auto& [k, t] : textures_) v.push_back(t.get());
    return v;
}

}  // namespace ve
