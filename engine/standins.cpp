/*
 * Turns manifest text into a map of entries that find() searches by exact name. loadDirectory()
 * hands the text of each .txt file to parse(), which splits a line into tokens, fills a scratch
 * entry and stores it only if the whole line is valid. A later entry replaces an earlier one of
 * the same name, so the sorted file order decides which wins. Pointers from find() lead into the
 * map and end with clear().
 */
#include "engine/standins.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace ve {
namespace {

// Replaces the first %d only: "hair_%d.png" with 7 gives "hair_7.png".
std::string expand(const std::string& pattern, int n) {
    auto pos = pattern.find("%d");
    if (pos == std::string::npos) return pattern;
    return pattern.substr(0, pos) + std::to_string(n) + pattern.substr(pos + 2);
}

// Writes c only once every pair has parsed. "#ff8000" has three pairs, giving 255, 128, 0, and
// alpha keeps its preset 255.
bool parseColor(const std::string& s, Rgba& c) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        if (std::sscanf(s.c_str() + 1 + 2 * i, "%2x", &v[i]) != 1) return false;
    }
    c = Rgba(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]));
    return true;
}

// Splits on blanks, keeping "quoted text" (after key=) together.
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char ch : line) {
        // Quote marks are dropped wherever they stand, so label="Big Hat" becomes the single token
        // label=Big Hat; an unclosed quote runs to the end of the line.
        if (ch == '"') { quoted = !quoted; continue; }
        if (!quoted && (ch == ' ' || ch == '\t')) {
            if (!cur.empty()) out.push_back(cur), cur.clear();
            continue;
        }
        cur += ch;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

StandInManifest& StandInManifest::instance() {
    static StandInManifest* m = new StandInManifest();
    return *m;
}

void StandInManifest::parse(const std::string& text, const std::string& source) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        // getline() cuts at the newline only; a carriage return left here would stick to the last
        // token.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto tok = tokens(line);
        StandInEntry e;
        // hi below lo means "no range given"; an accepted range has lo <= hi, so the test after
        // the loop can tell them apart.
        int lo = 0, hi = -1;
        bool ok = tok.size() >= 2 && std::sscanf(tok[1].c_str(), "%dx%d", &e.width, &e.height) == 2 &&
                  e.width > 0 && e.height > 0 && e.width <= 4096 && e.height <= 4096;
        // The first malformed or unknown field stops the loop and rejects the line; a repeated key
        // keeps its later value.
        for (size_t i = 2; ok && i < tok.size(); ++i) {
            auto eq = tok[i].find('=');
            if (eq == std::string::npos) { ok = false; break; }
            std::string k = tok[i].substr(0, eq), v = tok[i].substr(eq + 1);
            if (k == "range") ok = std::sscanf(v.c_str(), "%d..%d", &lo, &hi) == 2 && lo <= hi && hi - lo < 10000;
            else if (k == "shape") e.shape = v;
            else if (k == "color") ok = parseColor(v, e.color);
            else if (k == "rect") ok = std::sscanf(v.c_str(), "%d,%d,%d,%d", &e.rx, &e.ry, &e.rw, &e.rh) == 4;
            else if (k == "label") e.label = v;
            else ok = false;
        }
        if (!ok) {
            logAs(LogLevel::Warning, LogCategory::Engine, "standins: %s line %d is not a valid entry", source.c_str(), lineNo);
            continue;
        }
        std::string name = tok[0], label = e.label;
        if (hi < lo) {
            e.name = name;
            entries_[name] = e;
        } else {
            for (int n = lo; n <= hi; ++n) {
                StandInEntry x = e;
                x.name = expand(name, n);
                x.label = expand(label, n);
                entries_[x.name] = x;
            }
        }
    }
}

void StandInManifest::loadDirectory(const std::string& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With ec passed, a folder that cannot be opened yields no files instead of throwing.
    for (auto& f : std::filesystem::directory_iterator(dir, ec))
        if (f.path().extension() == ".txt") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (auto& p : files) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        parse(ss.str(), p.filename().string());
    }
}

const StandInEntry* StandInManifest::find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace ve
