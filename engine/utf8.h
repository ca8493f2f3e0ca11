// UTF-8 as the outputs check it: a sequence is valid when it is the shortest form of a code point
// that is not a surrogate and not past U+10FFFF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ve {

// The length of the valid UTF-8 sequence starting at s[i] (1 for ASCII), or 0 when the bytes
// there are not one; `codepoint` gets its value.
inline size_t utf8Length(std::string_view s, size_t i, uint32_t* codepoint = nullptr) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
        if (codepoint) *codepoint = c;
        return 1;
    }
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    if (codepoint) *codepoint = cp;
    return n;
}

}  // namespace ve
