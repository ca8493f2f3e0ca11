#include "contact_sheet.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/output_file.h"
#include "engine/standins.h"
#include "engine/texture.h"

namespace play {

std::string htmlText(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string linkTo(const std::string& name) {
    // Picture names hold blanks and brackets ("water_wave_ipad (3).png"); everything but plain
    // letters, digits and - _ . / ~ is percent-encoded so the link finds the file.
    std::string out;
    // Unsigned, because isalnum is undefined for negative values, and a sign-extended char would
    // print as more than two hex digits.
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '/' || c == '~') {
            out += char(c);
        } else {
            // Room for the percent sign, two digits and the terminator: a blank becomes %20.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

namespace {

// Rejects an empty name, an absolute path and any name with two dots in a row, even a harmless one
// such as a..b.png.
bool leavesFolder(const std::string& name) {
    return name.empty() || name.front() == '/' || name.find("..") != std::string::npos;
}

}  // namespace

bool writeContactSheet(const std::string& dir, std::string& why) {
    namespace fs = std::filesystem;
    const fs::path page = fs::path(dir) / "index.html";
    std::ostringstream out;
    const auto& entries = ve::StandInManifest::instance().entries();
    out << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Pictures of the game</title>\n"
           "<style>body{font-family:sans-serif;background:#f6f2f5;margin:16px}"
           "figure{display:inline-block;vertical-align:top;margin:6px;padding:8px;background:#fff;"
           "border-radius:8px;text-align:center}img{max-width:200px;max-height:200px;"
           "background:repeating-conic-gradient(#ddd 0 25%,#fff 0 50%) 0 0/16px 16px}"
           "figcaption{font-size:12px;max-width:200px;word-wrap:break-word}.now{color:#2e7d32}</style>\n"
           "</head><body>\n<h1>Pictures of the game</h1>\n<p>"
        << entries.size()
        << " pictures. Each shows its stand-in; a picture of the same name and size in the assets folder "
           "replaces it.</p>\n";
    for (const auto& [name, entry] : entries) {
        if (leavesFolder(name)) continue;
        const std::string now = ve::TextureCache::instance().fullPathFor(name);
        out << "<figure><img src=\"" << htmlText(linkTo(name)) << "\" alt=\"\">";
        if (!now.empty()) {
            // With an error_code, absolute reports a failing system call through it instead of
            // throwing out of the page.
            std::error_code ec;
            const std::string abs = fs::absolute(now, ec).string();
            out << "<img src=\"file://" << htmlText(linkTo(abs)) << "\" alt=\"\">";
        }
        out << "<figcaption><b>" << htmlText(name) << "</b><br>" << entry.width << " x " << entry.height;
        if (!now.empty()) out << "<br><span class=\"now\">in use: " << htmlText(now) << "</span>";
        out << "</figcaption></figure>\n";
    }
    out << "</body></html>\n";
    return ve::writeWholeFile(page.string(), out.str(), why);
}

}  // namespace play
