#include "engine/texture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/log.h"
#include "engine/standins.h"

#include <cstdio>

namespace ve {

Texture* Texture::create(std::string name, int w, int h) {
    return makeAutoreleased<Texture>(std::move(name), w, h);
}

namespace {
Texture::DestroyListener destroyListener = nullptr;
}

void Texture::setDestroyListener(DestroyListener fn) { destroyListener = fn; }

Texture::~Texture() {
    if (destroyListener) destroyListener(this);
}

const Image& Texture::image() {
    if (image_) return *image_;
    auto img = std::make_shared<Image>();
    const ImageProvider& p = TextureCache::instance().imageProvider();
    bool ok = false;
    if (!standIn_ && !path_.empty() && p.decode) {
        ok = p.decode(path_, *img) && img->width == w_ && img->height == h_;
        if (!ok) {
            logAs(LogLevel::Warning, LogCategory::Engine, "texture: cannot decode \"%s\", drawing its stand-in", name_.c_str());
            standIn_ = true;
        }
    }
    if (!ok) {
        if (p.drawStandIn) {
            *img = p.drawStandIn(name_, w_, h_);
        } else {
            img->width = w_;
            img->height = h_;
            img->rgba.assign(size_t(w_) * size_t(h_) * 4, 255);
        }
    }
    image_ = img;
    ++generation;
    return *image_;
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

}  // namespace

std::string TextureCache::locate(const std::string& name, std::string* problem) const {
    // Names come from game code, but keep a picture name from reaching outside the asset folders.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return {};
    for (auto& d : dirs_) {
        std::string p = d.empty() ? name : d + "/" + name;
        switch (entryAt(p)) {
            case Entry::Missing: continue;
            case Entry::Other:
                if (problem && problem->empty()) *problem = "is not a regular file";
                continue;
            case Entry::Regular:
                if (::access(p.c_str(), R_OK) == 0) return p;
                if (problem && problem->empty()) *problem = "is unreadable (permission denied)";
                continue;
        }
    }
    return {};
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
    for (auto& [k, t] : textures_)
        if (!t->isStandIn() && t->hasImage()) n += size_t(t->pixelWidth()) * size_t(t->pixelHeight()) * 4;
    return n;
}

Texture* TextureCache::load(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    int w = kDefaultSide, h = kDefaultSide;
    std::string problem;
    std::string path = locate(name, &problem), why;
    Image decoded;
    bool accepted = false;
    if (!path.empty() && !readPngSize(path, w, h, &why)) {
        problem = why == "not a regular file" ? "is not a regular file" : "is unreadable (" + why + ")";
    } else if (!path.empty() && provider_.decode) {
        // Only a picture that really decodes may give its size to the layout: a header alone
        // can claim anything.
        size_t bytes = size_t(w) * size_t(h) * 4;
        if (bytes + decodedBytes() > decodedBudget_) {
            char text[96];
            std::snprintf(text, sizeof text, "would pass the decoded-picture budget of %zu MB", decodedBudget_ >> 20);
            problem = text;
        } else if (!provider_.decode(path, decoded) || decoded.width != w || decoded.height != h ||
                   decoded.rgba.size() != bytes) {
            problem = "is unreadable (does not decode)";
        } else {
            accepted = true;
        }
    } else if (!path.empty()) {
        accepted = true;  // no decoder in this build: the header is all there is to go by
    }
    if (!accepted) {
        if (const StandInEntry* e = StandInManifest::instance().find(name)) {
            w = e->width;
            h = e->height;
        } else {
            w = h = kDefaultSide;
        }
        if (problem.empty()) problem = "not found";
        logAs(LogLevel::Warning, LogCategory::Engine, "texture: \"%s\" %s, using its stand-in", name.c_str(), problem.c_str());
    }
    Texture* t = Texture::create(name, w, h);
    t->setStandIn(!accepted);
    if (accepted) t->setPath(path);
    if (accepted && provider_.decode) t->setImage(std::move(decoded));
    textures_[name] = t;
    return t;
}

Texture* TextureCache::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::purgeUnused() {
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
