/*
 * Reads text manifests that describe pictures by name, size and optional shape, colour, rectangle
 * and label, and answers lookups by name. loadDirectory() feeds the .txt files of a directory to
 * parse(), which splits a line into tokens, checks the numbers and stores one entry, or one per
 * number of a range. The entries live in one shared instance and add up over successive parse()
 * calls, a later entry replacing an earlier one of the same name. A bad line or unreadable file is
 * logged and skipped, and the rest still loads.
 */
#include "engine/standins.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <sstream>

#include "engine/files.h"
#include "engine/log.h"

namespace ve {
namespace {

// Replaces the first "%d" only; text without one comes back unchanged, so a label need not carry
// the number.
std::string expand(const std::string& pattern, int n) {
    auto pos = pattern.find("%d");
    if (pos == std::string::npos) return pattern;
    return pattern.substr(0, pos) + std::to_string(n) + pattern.substr(pos + 2);
}

bool parseColor(const std::string& s, Rgba& c) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // The last value is the default alpha: "#ff8000" has 7 characters, so the loop runs 3 times
    // and gives 255, 128, 0 with alpha 255. Nine characters fill all four.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        const char* from = s.data() + 1 + 2 * i;
        auto [end, ec] = std::from_chars(from, from + 2, v[i], 16);
        // The end check catches a pair such as "1g", where from_chars succeeds after one digit.
        if (ec != std::errc() || end != from + 2) return false;
    }
    c = Rgba(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3]));
    return true;
}

// Whole numbers separated by `sep` (one or two characters), nothing before, between or after.
// A number too large for an int fails like any other bad text.
bool parseInts(const std::string& s, const char* sep, std::initializer_list<int*> out) {
    const char* p = s.data();
    const char* end = s.data() + s.size();
    const size_t sepLen = std::char_traits<char>::length(sep);
    size_t i = 0;
    for (int* v : out) {
        // The separator is expected before each number but the first: "64x32" reads 64, steps over
        // "x", reads 32 and ends exactly at the end of the text. On failure, numbers already read
        // stay written, so callers must drop the results.
        if (i++ > 0) {
            if (size_t(end - p) < sepLen || !std::equal(sep, sep + sepLen, p)) return false;
            p += sepLen;
        }
        auto [next, ec] = std::from_chars(p, end, *v);
        if (ec != std::errc()) return false;
        p = next;
    }
    return p == end;
}

// Splits on blanks, keeping "quoted text" (after key=) together.
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char ch : line) {
        // The quote marks themselves are dropped, so label="two words" becomes the single token
        // label=two words.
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
    // Allocated once and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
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
        // tokens() does not split on a carriage return, so one left by a CRLF file would stick to
        // the last value and make "64x64" fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto tok = tokens(line);
        StandInEntry e;
        int lo = 0, hi = -1;
        bool ranged = false;
        std::string why;  // set when the line reads well but a number is out of bounds
        bool ok = tok.size() >= 2 && parseInts(tok[1], "x", {&e.width, &e.height});
        if (ok && (e.width < 1 || e.height < 1 || e.width > kMaxSide || e.height > kMaxSide))
            why = "size " + tok[1] + " is not within 1.." + std::to_string(kMaxSide);
        for (size_t i = 2; ok && why.empty() && i < tok.size(); ++i) {
            auto eq = tok[i].find('=');
            if (eq == std::string::npos) { ok = false; break; }
            std::string k = tok[i].substr(0, eq), v = tok[i].substr(eq + 1);
            if (k == "range") {
                ok = parseInts(v, "..", {&lo, &hi}) && lo <= hi;
                ranged = true;
                // In 64 bits: the ends may be as far apart as an int allows.
                if (ok && int64_t(hi) - int64_t(lo) >= kMaxRange)
                    why = "range " + v + " names more than " + std::to_string(kMaxRange) + " pictures";
            } else if (k == "shape") {
                e.shape = v;
            } else if (k == "color") {
                ok = parseColor(v, e.color);
            } else if (k == "rect") {
                ok = parseInts(v, ",", {&e.rx, &e.ry, &e.rw, &e.rh});
                // Widened before abs(), because the absolute value of INT_MIN does not fit an int.
                if (ok && std::max({std::abs(int64_t(e.rx)), std::abs(int64_t(e.ry)), std::abs(int64_t(e.rw)),
                                    std::abs(int64_t(e.rh))}) > kMaxSide)
                    why = "rect " + v + " reaches past " + std::to_string(kMaxSide) + " pixels";
            } else if (k == "label") {
                e.label = v;
            } else {
                ok = false;
            }
        }
        // A range 1..3 adds 3 - 1 + 1 = 3 entries. The total is checked before anything is stored,
        // so a range goes in whole or not at all.
        const size_t adding = ranged && ok && why.empty() ? size_t(int64_t(hi) - int64_t(lo) + 1) : 1;
        if (ok && why.empty() && entries_.size() + adding > kMaxEntries)
            why = "the manifests would hold more than " + std::to_string(kMaxEntries) + " pictures";
        if (!ok || !why.empty()) {
            logAs(LogLevel::Warning, LogCategory::Engine, "standins: %s line %d is not a valid entry%s%s", source.c_str(),
                  lineNo, why.empty() ? "" : ": ", why.c_str());
            continue;
        }
        std::string name = tok[0], label = e.label;
        if (!ranged) {
            e.name = name;
            entries_[name] = e;
        } else {
            for (int n = lo;; ++n) {  // hi may be INT_MAX: stop at it rather than step past it
                StandInEntry x = e;
                x.name = expand(name, n);
                x.label = expand(label, n);
                entries_[x.name] = x;
                if (n == hi) break;
            }
        }
    }
}

void StandInManifest::loadDirectory(const std::string& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code passed, a directory that cannot be opened gives an empty loop instead of
    // an exception.
    for (auto& f : std::filesystem::directory_iterator(dir, ec))
        if (f.path().extension() == ".txt") files.push_back(f.path());
    // Directory order is unspecified; sorting fixes which file wins when two define the same name.
    std::sort(files.begin(), files.end());
    for (auto& p : files) {
        std::vector<unsigned char> bytes;
        std::string why;
        if (!readRegularFile(p.string(), kMaxFileBytes, bytes, &why)) {
            logAs(LogLevel::Warning, LogCategory::Engine, "standins: \"%s\" is not read: %s", p.filename().c_str(), why.c_str());
            continue;
        }
        parse(std::string(bytes.begin(), bytes.end()), p.filename().string());
    }
}

// Matches the exact name and returns null when there is none. The result points at the stored
// entry, not a copy, so parsing that name again can change it.
const StandInEntry* StandInManifest::find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace ve
