// How far an optimised picture is from the one drawn: the peak signal-to-noise ratio of two PNGs
// of the same size, over their premultiplied RGBA values (what the game composites; the colour
// under a fully transparent pixel does not count).
//
//   velvet-picture-error A.png B.png              prints the PSNR in dB, or "lossless"
//   velvet-picture-error --check DRAWN OUT MIN_DB  every picture DRAWN/X.png has OUT/X.png of its
//                                                  size, identical or within MIN_DB; lists those
//                                                  that are not, exits 1 if any
//
// Exit codes: 0 done (and, with --check, every picture passed); 1 a picture failed the check;
// 2 a file is missing or does not decode, or a bad command line.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;  // premultiplied
};

bool load(const std::string& path, Picture& p, std::string& why) {
    int n = 0;
    unsigned char* px = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (!px) {
        why = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "does not decode");
        return false;
    }
    p.rgba.assign(px, px + size_t(p.w) * size_t(p.h) * 4);
    stbi_image_free(px);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        unsigned a = p.rgba[i + 3];
        for (int c = 0; c < 3; ++c) p.rgba[i + c] = static_cast<unsigned char>((p.rgba[i + c] * a + 127) / 255);
    }
    return true;
}

// INFINITY when identical; NAN when the sizes differ.
double psnr(const Picture& a, const Picture& b) {
    if (a.w != b.w || a.h != b.h) return NAN;
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        double d = double(a.rgba[i]) - double(b.rgba[i]);
        sum += d * d;
    }
    if (sum == 0) return INFINITY;
    double mse = sum / double(a.rgba.size());
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

int compareTwo(const char* a, const char* b) {
    Picture pa, pb;
    std::string why;
    if (!load(a, pa, why) || !load(b, pb, why)) {
        std::fprintf(stderr, "velvet-picture-error: %s\n", why.c_str());
        return 2;
    }
    double db = psnr(pa, pb);
    if (std::isnan(db)) {
        std::fprintf(stderr, "velvet-picture-error: %s is %dx%d, %s is %dx%d\n", a, pa.w, pa.h, b, pb.w, pb.h);
        return 2;
    }
    if (std::isinf(db)) std::printf("lossless\n");
    else std::printf("%.2f\n", db);
    return 0;
}

int checkAll(const char* drawnDir, const char* outDir, const char* minText) {
    char* end = nullptr;
    double minDb = std::strtod(minText, &end);
    if (!end || *end || !(minDb > 0)) {
        std::fprintf(stderr, "velvet-picture-error: %s is no number of dB\n", minText);
        return 2;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> drawn;
    for (const auto& e : fs::directory_iterator(drawnDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".png") drawn.push_back(e.path());
    if (ec || drawn.empty()) {
        std::fprintf(stderr, "velvet-picture-error: no drawn pictures in %s\n", drawnDir);
        return 2;
    }
    int bad = 0, lossless = 0;
    double worst = INFINITY;
    std::string worstName;
    for (const auto& path : drawn) {
        std::string name = path.filename().string(), why;
        Picture a, b;
        if (!load(path.string(), a, why)) {
            std::printf("%s: the drawn picture does not decode (%s)\n", name.c_str(), why.c_str());
            ++bad;
            continue;
        }
        if (!load((fs::path(outDir) / name).string(), b, why)) {
            std::printf("%s: no readable optimised picture (%s)\n", name.c_str(), why.c_str());
            ++bad;
            continue;
        }
        double db = psnr(a, b);
        if (std::isnan(db)) {
            std::printf("%s: %dx%d drawn, %dx%d optimised\n", name.c_str(), a.w, a.h, b.w, b.h);
            ++bad;
        } else if (std::isinf(db)) {
            ++lossless;
        } else {
            if (db < worst) {
                worst = db;
                worstName = name;
            }
            if (db < minDb) {
                std::printf("%s: %.2f dB, below %.1f dB\n", name.c_str(), db, minDb);
                ++bad;
            }
        }
    }
    std::printf("%zu pictures: %d lossless, %zu quantised", drawn.size(), lossless, drawn.size() - size_t(lossless) - size_t(bad));
    if (!worstName.empty()) std::printf(" (lowest %.2f dB, %s)", worst, worstName.c_str());
    std::printf(", %d failing\n", bad);
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--check") return checkAll(argv[2], argv[3], argv[4]);
    if (argc == 3) return compareTwo(argv[1], argv[2]);
    std::fprintf(stderr, "usage: velvet-picture-error A.png B.png\n"
                         "       velvet-picture-error --check DRAWN_DIR OUT_DIR MIN_DB\n");
    return 2;
}
