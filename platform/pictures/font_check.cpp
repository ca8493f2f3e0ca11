/*
 * Decides whether a TrueType font can be handed to the glyph reader, by following the offsets,
 * counts and lengths that reader would follow and refusing the font at the first one that does not
 * fit. run takes the table directory first, then the fixed fields of the small tables, then the
 * character map, the kerning and finally the outlines, and each stage relies on bounds the earlier
 * ones established. The glyph stage works from the loca and glyf positions, the index format and
 * the glyph count that run stores in members beforehand. Results per glyph are kept in glyphs_, so
 * a composite can use the extent and point count of its parts.
 */
#include "platform/pictures/font_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ve::pictures {

// Reads directory entries without a bounds check of its own, so the caller must first have checked
// 16 * dirCount bytes from offset 12. An optional table that is absent succeeds with t zeroed, and
// callers take an offset of 0 to mean "not there".
bool FontCheck::find(uint64_t dirCount, const char* tag, Table& t, bool required) {
    for (uint64_t i = 0; i < dirCount; ++i) {  // the first entry with the tag, as the reader takes it
        // A 12-byte header, then 16 bytes an entry: entry 2 starts at 44, with its offset at 52
        // and its length at 56.
        const uint64_t rec = 12 + 16 * i;
        if (std::memcmp(p_ + rec, tag, 4) != 0) continue;
        t.off = u32(rec + 8);
        t.len = u32(rec + 12);
        return need(t.off, t.len, (std::string("its ") + tag + " table").c_str());
    }
    t = {};
    return !required || fail(std::string("no ") + tag + " table");
}

// Sets why only on failure, with "corrupt" standing in when no check left a message.
bool FontCheck::run(std::string& why) {
    auto done = [&](bool ok) {
        if (!ok) why = why_.empty() ? "corrupt" : why_;
        return ok;
    };
    if (n_ < 12) return done(fail("too short to be a font"));
    if (std::memcmp(p_, "ttcf", 4) == 0) return done(fail("a font collection (one font a file is read)"));
    // Some tags hold zero bytes, so four bytes are compared with memcmp; a string comparison would
    // stop at the first zero. "OTTO" passes here, but such a font is still refused below unless it
    // has a glyf table.
    static const char* const kTags[] = {"\0\1\0\0", "true", "1\0\0\0", "typ1", "OTTO"};
    if (std::none_of(std::begin(kTags), std::end(kTags), [&](const char* t) { return std::memcmp(p_, t, 4) == 0; }))
        return done(fail("not a TrueType font"));
    const uint64_t dirCount = u16(4);
    if (!need(12, 16 * dirCount, "its table directory")) return done(false);
    Table cmap, head, hhea, hmtx, maxp, loca, glyf, kern, gpos;
    if (!find(dirCount, "glyf", glyf, false)) return done(false);
    if (glyf.off == 0) return done(fail("no glyf table (outlines other than TrueType's are not read)"));
    if (!find(dirCount, "cmap", cmap, true) || !find(dirCount, "head", head, true) || !find(dirCount, "hhea", hhea, true) ||
        !find(dirCount, "hmtx", hmtx, true) || !find(dirCount, "maxp", maxp, true) || !find(dirCount, "loca", loca, true) ||
        !find(dirCount, "kern", kern, false) || !find(dirCount, "GPOS", gpos, false))
        return done(false);
    // These minimum lengths cover the fixed fields read next: head up to byte 52, hhea up to 36
    // and maxp up to 6.
    if (head.len < 54 || hhea.len < 36 || maxp.len < 6) return done(fail("a head, hhea or maxp table too short"));
    locaFormat_ = int(u16(head.off + 50));
    if (locaFormat_ > 1) return done(fail("an unknown glyph index format"));
    // Ascent minus descent, where descent is normally negative: 800 and -200 give a height of
    // 1000.
    if (s16(hhea.off + 4) - s16(hhea.off + 6) <= 0) return done(fail("a line height of zero or less"));
    numGlyphs = u16(maxp.off + 4);
    const uint32_t longMetrics = u16(hhea.off + 34);
    if (numGlyphs == 0) return done(fail("no glyphs"));
    if (longMetrics == 0 || longMetrics > numGlyphs) return done(fail("glyph metrics that do not match its glyph count"));
    // The first longMetrics glyphs take 4 bytes each and the rest 2: 100 glyphs with 90 long
    // entries need 360 + 20 = 380 bytes. The subtraction cannot wrap, because longMetrics was just
    // held to numGlyphs.
    if (hmtx.len < 4 * uint64_t(longMetrics) + 2 * uint64_t(numGlyphs - longMetrics))
        return done(fail("an hmtx table too short for its glyphs"));
    // One entry more than there are glyphs, since a glyph ends where the next entry starts: 100
    // glyphs need 202 bytes in the short format, 404 in the long one. glyphSpan reads entry g + 1
    // on the strength of this.
    if (loca.len < (uint64_t(numGlyphs) + 1) * (locaFormat_ ? 4 : 2)) return done(fail("a loca table too short for its glyphs"));
    glyf_ = glyf.off;
    glyfLen_ = glyf.len;
    loca_ = loca.off;
    if (!checkCharacterMap(cmap.off)) return done(false);
    // The reader kerns with GPOS when the font has it, else with kern.
    if (gpos.off ? !checkPositioning(gpos.off) : kern.off && !checkKerning(kern.off)) return done(false);
    // Must come before the loop: checkGlyph indexes glyphs_ by glyph number, also for parts with a
    // higher number than the glyph being checked.
    glyphs_.assign(numGlyphs, {});
    for (uint32_t g = 0; g < numGlyphs; ++g)
        if (!checkGlyph(g, 0)) return done(false);
    return done(true);
}

// Picks one map and checks only that one, by the layout of its format; the others in the table may
// be malformed without the font being refused.
bool FontCheck::checkCharacterMap(uint64_t cmap) {
    if (!need(cmap, 4, "its character map")) return false;
    const uint64_t count = u16(cmap + 2);
    if (!need(cmap + 4, 8 * count, "its character map")) return false;
    uint32_t map = 0;  // the last Unicode map listed wins, as the reader picks it (offsets wrap as there)
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t rec = cmap + 4 + 8 * i;
        const uint32_t platform = u16(rec), encoding = u16(rec + 2);
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) map = uint32_t(cmap) + u32(rec + 4);
    }
    if (map == 0) return fail("no Unicode character map");
    if (!need(map, 4, "its character map")) return false;
    const uint32_t format = u16(map);
    switch (format) {
        case 0: {
            const uint32_t bytes = u16(map + 2);
            // The length includes a 6-byte header, so 6 or less leaves no entries to look up.
            return bytes <= 6 || need(map, bytes, "its character map");
        }
        case 6:
            return need(map, 10, "its character map") && need(map + 10, 2 * uint64_t(u16(map + 8)), "its character map");
        case 4: {
            if (!need(map, 14, "its character map")) return false;
            // The file stores these three doubled, as byte counts; halving turns them into segment
            // counts.
            const uint64_t segments = u16(map + 6) >> 1, searchRange = u16(map + 8) >> 1, rangeShift = u16(map + 12) >> 1;
            const uint64_t selector = u16(map + 10);
            // The binary search may land as far as the shift plus every halving of the range.
            uint64_t reach = rangeShift, range = searchRange;
            // With 39 segments the shift is 7, the range 32 and the selector 5: 7 + 16 + 8 + 4 + 2
            // + 1 = 38, the last segment's index. The fields come from the font and need not agree
            // with its segment count, so the reach is computed from them and not assumed. The loop
            // ends once the range is 0, however large the selector.
            for (uint64_t k = 0; k < selector && range; ++k) reach += (range >>= 1);
            const uint64_t ends = map + 14, starts = map + 16 + 2 * segments, offsets = map + 16 + 6 * segments;
            // The start codes lie between these two arrays, so checking the first and the last
            // covers them as well.
            if (!need(ends, 2 * reach + 2, "its character map") || !need(offsets, 2 * reach + 2, "its character map"))
                return false;
            if (!spend(reach)) return false;
            for (uint64_t item = 0; item <= reach; ++item) {
                const uint32_t start = u16(starts + 2 * item), last = u16(ends + 2 * item), offset = u16(offsets + 2 * item);
                // A nonzero offset counts from its own position in the offsets array and leads to
                // one 2-byte glyph number per character: 65 to 90 needs 52 bytes there. A zero
                // offset uses no such list, and a start past the end holds no characters.
                if (offset != 0 && start <= last &&
                    !need(offsets + 2 * item + offset, 2 * (uint64_t(last) - start + 1), "its character map"))
                    return false;
            }
            return true;
        }
        case 12:
        case 13: {
            if (!need(map, 16, "its character map")) return false;
            // Taken as signed, so a count with the top bit set is negative and treated as no
            // groups.
            const int32_t groups = int32_t(u32(map + 12));
            return groups <= 0 || need(map + 16, 12 * uint64_t(groups), "its character map");
        }
        default:
            return fail("a character map of format " + std::to_string(format) + ", which is not read");
    }
}

// Widens the checked range step by step, because each field read decides whether more is needed.
// No subtable, or a first one whose coverage field is not 1, passes with nothing further checked;
// otherwise pairs of 6 bytes follow from offset 18.
bool FontCheck::checkKerning(uint64_t kern) {
    if (!need(kern, 4, "its kern table")) return false;
    if (u16(kern + 2) < 1) return true;
    if (!need(kern, 10, "its kern table")) return false;
    if (u16(kern + 8) != 1) return true;
    if (!need(kern, 12, "its kern table")) return false;
    return need(kern + 18, 6 * uint64_t(u16(kern + 10)), "its kern table");
}

// Gives the highest coverage index a glyph can get, which the caller uses to size its pair-set
// array; -1 means that no glyph is covered. A range of glyphs 10 to 14 whose first index is 3
// reaches 3 + 14 - 10 = 7.
bool FontCheck::checkCoverage(uint64_t cov, int64_t& maxIndex) {
    maxIndex = -1;
    if (!need(cov, 2, "its GPOS table")) return false;
    const uint32_t format = u16(cov);
    if (format != 1 && format != 2) return true;  // never matches a glyph
    if (!need(cov, 4, "its GPOS table")) return false;
    const uint64_t count = u16(cov + 2);
    if (format == 1) {
        maxIndex = int64_t(count) - 1;
        return need(cov + 4, 2 * count, "its GPOS table");
    }
    if (!need(cov + 4, 6 * count, "its GPOS table") || !spend(count)) return false;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t rec = cov + 4 + 6 * i;
        const int64_t start = u16(rec), end = u16(rec + 2), first = u16(rec + 4);
        if (start <= end) maxIndex = std::max(maxIndex, first + end - start);
    }
    return true;
}

// Format 1 holds a 2-byte class per glyph after a 6-byte header, format 2 holds 6-byte ranges
// after a 4-byte one. Another format passes with only its format field checked.
bool FontCheck::checkClassDef(uint64_t cd) {
    if (!need(cd, 2, "its GPOS table")) return false;
    const uint32_t format = u16(cd);
    if (format == 1) return need(cd, 6, "its GPOS table") && need(cd + 6, 2 * uint64_t(u16(cd + 4)), "its GPOS table");
    if (format == 2) return need(cd, 4, "its GPOS table") && need(cd + 4, 6 * uint64_t(u16(cd + 2)), "its GPOS table");
    return true;
}

// Each offset is relative to the structure that holds it: lookup list to table, lookup to list,
// subtable to lookup, coverage and classes to subtable. Each level is therefore bounded before its
// own offsets are read. Parts the reader skips are skipped here too and do not fail the font.
bool FontCheck::checkPositioning(uint64_t gpos) {
    if (!need(gpos, 4, "its GPOS table")) return false;
    if (u16(gpos) != 1 || u16(gpos + 2) != 0) return true;  // a version the reader leaves alone
    if (!need(gpos, 10, "its GPOS table")) return false;
    const uint64_t list = gpos + u16(gpos + 8);
    if (!need(list, 2, "its GPOS table")) return false;
    const uint64_t lookups = u16(list);
    if (!need(list + 2, 2 * lookups, "its GPOS table") || !spend(lookups)) return false;
    for (uint64_t i = 0; i < lookups; ++i) {
        const uint64_t lookup = list + u16(list + 2 + 2 * i);
        if (!need(lookup, 6, "its GPOS table")) return false;
        if (u16(lookup) != 2) continue;  // only pair adjustments are read
        const uint64_t subtables = u16(lookup + 4);
        if (!need(lookup + 6, 2 * subtables, "its GPOS table") || !spend(subtables)) return false;
        for (uint64_t s = 0; s < subtables; ++s) {
            const uint64_t table = lookup + u16(lookup + 6 + 2 * s);
            if (!need(table, 4, "its GPOS table")) return false;
            int64_t maxIndex;
            if (!checkCoverage(table + u16(table + 2), maxIndex)) return false;
            if (maxIndex < 0) continue;
            const uint32_t format = u16(table);
            if (format != 1 && format != 2) continue;
            if (!need(table, 8, "its GPOS table")) return false;
            // Format 4 for the first glyph and 0 for the second means one 2-byte advance per pair.
            // The sizes below depend on that: 4 bytes for a pair record, 2 for a cell of the class
            // matrix.
            if (u16(table + 4) != 4 || u16(table + 6) != 0) continue;  // value formats the reader does not use
            if (format == 1) {
                // Sized by what the coverage can yield, not by the set count the subtable
                // declares, because the two may disagree.
                if (!need(table, 10, "its GPOS table") || !need(table + 10, 2 * uint64_t(maxIndex + 1), "its GPOS table") ||
                    !spend(uint64_t(maxIndex) + 1))
                    return false;
                const int64_t sets = u16(table + 8);
                for (int64_t ci = 0; ci <= maxIndex; ++ci) {
                    const uint64_t pairs = table + u16(table + 10 + 2 * uint64_t(ci));
                    if (!need(pairs, 2, "its GPOS table")) return false;
                    // Past the declared sets only the offset and the pair count must be readable;
                    // the pairs themselves are checked for declared sets alone.
                    if (ci < sets && !need(pairs + 2, 4 * uint64_t(u16(pairs)), "its GPOS table")) return false;
                }
            } else {
                if (!need(table, 16, "its GPOS table") || !checkClassDef(table + u16(table + 8)) ||
                    !checkClassDef(table + u16(table + 10)))
                    return false;
                // A matrix of first classes by second classes: 20 by 30 takes 1200 bytes. The
                // multiplication runs in 64 bits from its first factor, so two large counts cannot
                // overflow it.
                if (!need(table + 16, 2 * uint64_t(u16(table + 12)) * u16(table + 14), "its GPOS table")) return false;
            }
        }
    }
    return true;
}

// Turns glyph g's loca entries into positions in the whole file. When both are equal they are
// returned without the glyf offset added, so a caller may only compare them. g must be below
// numGlyphs.
bool FontCheck::glyphSpan(uint32_t g, uint64_t& start, uint64_t& end) {
    if (locaFormat_ == 0) {
        // The short format stores half the offset: 50 stands for byte 100.
        start = 2 * uint64_t(u16(loca_ + 2 * uint64_t(g)));
        end = 2 * uint64_t(u16(loca_ + 2 * uint64_t(g) + 2));
    } else {
        start = u32(loca_ + 4 * uint64_t(g));
        end = u32(loca_ + 4 * uint64_t(g) + 4);
    }
    if (start == end) return true;  // an empty glyph: nothing is read
    // Ten bytes is the glyph header, the contour count and the bounding box, which the outline
    // checks then read without testing again.
    if (end < start || end > glyfLen_ || end - start < 10) return fail("a glyph outside its glyf table");
    start += glyf_;
    end += glyf_;
    return true;
}

// State 1 marks a glyph whose parts are still being walked, so meeting it again means a cycle;
// state 2 marks a finished one, so a part shared by many composites is walked once. A failed glyph
// is also set to 2, which does no harm as callers stop at the first false.
bool FontCheck::checkGlyph(uint32_t g, int depth) {
    if (g >= numGlyphs) return true;  // the reader draws nothing for it
    if (glyphs_[g].state == 2) return true;
    if (glyphs_[g].state == 1) return fail("a composite glyph that contains itself");
    if (depth > kMaxNesting) return fail("composite glyphs nested too deep");
    uint64_t start, end;
    if (!glyphSpan(g, start, end)) return false;
    glyphs_[g].state = 1;
    bool ok = true;
    if (start != end) {
        const int contours = s16(start);
        GlyphInfo result;
        ok = contours > 0 ? checkSimpleGlyph(start, end, contours, result)
             : contours < 0 ? checkCompositeGlyph(start, end, depth, result) : true;
        glyphs_[g].reach = result.reach;
        glyphs_[g].vertices = result.vertices;
    }
    glyphs_[g].state = 2;
    return ok;
}

// Walks the outline in stored order: contour end points, instructions, flags, x deltas, y deltas.
// The later parts have no stored offsets, so p has to advance exactly as their encoding says.
bool FontCheck::checkSimpleGlyph(uint64_t at, uint64_t end, int contours, GlyphInfo& info) {
    const uint64_t endPoints = at + 10;
    if (endPoints + 2 * uint64_t(contours) + 2 > end) return fail("a glyph whose outline runs past its end");
    const uint64_t instructions = u16(endPoints + 2 * uint64_t(contours));
    uint64_t p = endPoints + 2 * uint64_t(contours) + 2 + instructions;
    if (p > end) return fail("a glyph whose outline runs past its end");
    // The last contour's end point is the highest point index, so a last entry of 11 means 12
    // points.
    const uint32_t points = 1 + u16(endPoints + 2 * uint64_t(contours) - 2);
    if (!spend(points)) return false;
    std::vector<uint8_t> flags(points);
    unsigned repeat = 0, flag = 0;
    for (uint32_t i = 0; i < points; ++i) {
        if (repeat == 0) {
            if (p >= end) return fail("a glyph whose outline runs past its end");
            flag = p_[p++];
            // Bit 8 says a repeat count follows: a count of 3 gives this flag to four points in
            // all.
            if (flag & 8) {
                if (p >= end) return fail("a glyph whose outline runs past its end");
                repeat = p_[p++];
            }
        } else {
            --repeat;
        }
        flags[i] = uint8_t(flag);
    }
    double reach = 0;
    // The x deltas of all points come before the y deltas. A short delta is one byte with sameBit
    // as its sign, so a byte of 5 adds 5 with the bit and subtracts 5 without it. In the long form
    // sameBit means "unchanged" and takes no bytes. reach ends as the largest absolute coordinate
    // on either axis.
    for (int axis = 0; axis < 2; ++axis) {
        const unsigned shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
        int32_t v = 0;
        for (uint32_t i = 0; i < points; ++i) {
            if (flags[i] & shortBit) {
                if (p >= end) return fail("a glyph whose outline runs past its end");
                const int d = p_[p++];
                v += (flags[i] & sameBit) ? d : -d;
            } else if (!(flags[i] & sameBit)) {
                if (p + 2 > end) return fail("a glyph whose outline runs past its end");
                v += int16_t(uint16_t(p_[p] << 8 | p_[p + 1]));
                p += 2;
            }
            v = int16_t(uint16_t(v));  // kept as the reader keeps it, in 16 bits
            reach = std::max(reach, double(std::abs(v)));
        }
    }
    // Where each contour starts, the reader may look one point ahead.
    uint32_t nextStart = 0, contour = 0;
    for (uint32_t i = 0; i < points; ++i) {
        if (i != nextStart) continue;
        // Bit 1 marks a point on the curve. When a contour starts off it and the next point is on
        // it, that next point is used up as the start and skipped here too.
        if (!(flags[i] & 1)) {
            if (i + 1 >= points) return fail("a glyph whose last contour starts at its last point off the curve");
            if (flags[i + 1] & 1) ++i;
        }
        if (contour >= uint32_t(contours)) return fail("a glyph with more contours than it lists");
        nextStart = 1 + u16(endPoints + 2 * uint64_t(contour));
        ++contour;
    }
    info.reach = reach;
    // Allows two vertices a contour on top of its points: 12 points in one contour count as 14.
    info.vertices = uint64_t(points) + 2 * uint64_t(contours);
    return true;
}

// Checks each part's record and then the part itself, and gathers in info how far the placed
// outline reaches and how many vertices it has. A composite used as a part of another passes both
// values upward.
bool FontCheck::checkCompositeGlyph(uint64_t at, uint64_t end, int depth, GlyphInfo& info) {
    uint64_t p = at + 10;
    for (bool more = true; more;) {
        if (p + 4 > end) return fail("a composite glyph that runs past its end");
        const uint32_t flags = u16(p), part = u16(p + 2);
        p += 4;
        if (!(flags & 2)) return fail("a composite glyph placed by matching points (not read)");
        double dx, dy, a = 1, b = 0, c = 0, d = 1;
        const uint64_t args = (flags & 1) ? 4 : 2;
        if (p + args > end) return fail("a composite glyph that runs past its end");
        if (flags & 1) {
            dx = s16(p), dy = s16(p + 2);
        } else {
            dx = int8_t(p_[p]), dy = int8_t(p_[p + 1]);
        }
        p += args;
        // The size is chosen in the same order of flags as the values are read below, so the two
        // agree even when several scale bits are set.
        const uint64_t scale = (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        if (p + scale > end) return fail("a composite glyph that runs past its end");
        if (flags & 8) {
            // Scales are fixed point with 14 fraction bits: 8192 is 0.5.
            a = d = s16(p) / 16384.0;
        } else if (flags & 0x40) {
            a = s16(p) / 16384.0, d = s16(p + 2) / 16384.0;
        } else if (flags & 0x80) {
            a = s16(p) / 16384.0, b = s16(p + 2) / 16384.0, c = s16(p + 4) / 16384.0, d = s16(p + 6) / 16384.0;
        }
        p += scale;
        more = flags & 0x20;
        if (!checkGlyph(part, depth + 1)) return false;
        // checkGlyph accepts a number past the last glyph, so this must stand before glyphs_ is
        // indexed with it.
        if (part >= numGlyphs) continue;
        const GlyphInfo& child = glyphs_[part];
        if (child.vertices == 0) continue;  // nothing of it is placed
        // The reader places each point in floating point and stores it in 16 bits: the placed
        // outline must fit them.
        const double m = std::sqrt(a * a + b * b), n = std::sqrt(c * c + d * d);
        // An upper bound on the placed coordinates, with child.reach standing for both x and y. At
        // a scale of 0.5, a reach of 1000 and a dx of 100, it is 0.5 * (0.5 * 1000 + 100) = 300.
        const double x = m * ((std::fabs(a) + std::fabs(c)) * child.reach + std::fabs(dx));
        const double y = n * ((std::fabs(b) + std::fabs(d)) * child.reach + std::fabs(dy));
        if (x > 32000 || y > 32000) return fail("a composite glyph placed past the coordinates a glyph can have");
        info.reach = std::max({info.reach, x, y});
        // Counted for each placement, although the part was walked only once: composites that each
        // place the one below twice double the count at every level, so ten levels make 1024
        // copies of a small outline.
        info.vertices += child.vertices;
        if (info.vertices > kMaxVertices) return fail("a glyph with too many points");
    }
    return true;
}

}  // namespace ve::pictures
