#include "engine/texture.h"

#include <algorithm>
#include <fstream>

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

const Image& Texture::image() {
    if (image_) return *image_;
    auto img = std::make_shared<Image>();
    const ImageProvider& p = TextureCache::instance().imageProvider();
    bool ok = false;
    if (!standIn_ && !path_.empty() && p.decode) {
        ok = p.decode(path_, *img) && img->width == w_ && img->height == h_;
        if (!ok) {
            log("texture: cannot decode \"%s\", drawing its stand-in", name_.c_str());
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

std::string TextureCache::fullPathFor(const std::string& name) const {
    // Names come from game code, but keep a picture name from reaching outside the asset folders.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return {};
    for (auto& d : dirs_) {
        std::string p = d.empty() ? name : d + "/" + name;
        std::ifstream f(p, std::ios::binary);
        if (f.good()) return p;
    }
    return {};
}

bool readPngSize(const std::string& path, int& w, int& h, std::string* why) {
    std::ifstream f(path, std::ios::binary);
    if (!f) { if (why) *why = "missing"; return false; }
    unsigned char hdr[24];
    f.read(reinterpret_cast<char*>(hdr), sizeof hdr);
    if (f.gcount() < 24) { if (why) *why = "truncated"; return false; }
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

Texture* TextureCache::load(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    int w = kDefaultSide, h = kDefaultSide;
    std::string path = fullPathFor(name), why;
    bool standIn = true;
    if (!path.empty() && readPngSize(path, w, h, &why)) {
        standIn = false;
    } else {
        if (const StandInEntry* e = StandInManifest::instance().find(name)) {
            w = e->width;
            h = e->height;
        } else {
            w = h = kDefaultSide;
        }
        if (path.empty()) log("texture: \"%s\" not found, using its stand-in", name.c_str());
        else log("texture: \"%s\" is unreadable (%s), using its stand-in", name.c_str(), why.c_str());
    }
    Texture* t = Texture::create(name, w, h);
    t->setStandIn(standIn);
    if (!standIn) t->setPath(path);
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
