// The stand-in manifest: every picture the game names, with its pixel size and how its stand-in
// looks. Files `assets/standins/*.txt`, one entry a line:
//
//   NAME WxH [range=A..B] [shape=rect|roundrect|ellipse|frame|none] [color=#rrggbb[aa]]
//            [rect=x,y,w,h] [label=TEXT | label="TEXT WITH SPACES"]
//
// NAME may hold one %d, expanded for every number of the range (`makup_hair_%d.png range=1..20`);
// `%d` in the label is expanded too. rect is where the drawn shape sits inside the picture (pixels,
// origin top left); the rest of the picture is transparent. '#' starts a comment line.
//
// Manifests are outside input like the pictures: only regular files of at most kMaxFileBytes are
// read (a pipe, a device or a link to one is refused without being opened for long), sizes lie in
// 1..kMaxSide, rect values within +-kMaxSide, a range names at most kMaxRange pictures and all
// manifests together at most kMaxEntries. Each refused line or file is one log line.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base.h"

namespace ve {

struct StandInEntry {
    std::string name;
    int width = 64, height = 64;
    std::string shape = "roundrect";
    Rgba color{200, 120, 160, 255};
    int rx = 0, ry = 0, rw = -1, rh = -1;  // rw < 0: whole picture
    std::string label;
};

class StandInManifest {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxRange = 10000;
    static constexpr size_t kMaxEntries = 100000;
    static constexpr size_t kMaxFileBytes = size_t(1) << 20;

    static StandInManifest& instance();
    // Parses one manifest text; bad lines are logged with their number and skipped.
    void parse(const std::string& text, const std::string& sourceName);
    // Loads every *.txt in the folder (sorted by name); one log line for each file it cannot read.
    void loadDirectory(const std::string& dir);
    const StandInEntry* find(const std::string& name) const;
    const std::map<std::string, StandInEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    std::map<std::string, StandInEntry> entries_;
};

}  // namespace ve
