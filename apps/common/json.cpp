/*
 * Appends JSON text to a string as the calls arrive, building no tree. Keys and values first pass
 * through beforeValue(), which adds the comma and spacing the innermost Level calls for. A key
 * sets afterKey_, so its value follows directly and is not counted again. Callers must balance
 * opens and closes and follow each key with a value.
 */
#include "json.h"

#include <cmath>
#include <cstdio>

#include "engine/utf8.h"

namespace play {

void JsonWriter::newline(size_t depth) {
    out_ += '\n';
    out_.append(depth * 2, ' ');
}

void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // A top-level value has no container and needs no separator.
    if (stack_.empty()) return;
    Level& l = stack_.back();
    if (l.count > 0) out_ += ',';
    if (l.inlineMode) {
        if (l.count > 0) out_ += ' ';
    } else {
        newline(stack_.size());
    }
    ++l.count;
}

void JsonWriter::open(char c, bool inlineMode) {
    // Must come before the push, so that the separator and the count go to the parent.
    beforeValue();
    out_ += c;
    // A container inside an inline one stays inline unless it asks to break.
    stack_.push_back({c == '{' ? '}' : ']', inlineMode});
}

void JsonWriter::close(char c) {
    if (stack_.empty()) return;
    Level l = stack_.back();
    stack_.pop_back();
    // After the pop the depth is the parent's, which lines the bracket up with its opening line.
    // An empty container stays on one line.
    if (!l.inlineMode && l.count > 0) newline(stack_.size());
    out_ += c;
}

void JsonWriter::key(std::string_view k) {
    beforeValue();
    quote(out_, k);
    out_ += ": ";
    afterKey_ = true;
}

void JsonWriter::value(std::string_view s) {
    beforeValue();
    quote(out_, s);
}

void JsonWriter::value(bool b) {
    beforeValue();
    out_ += b ? "true" : "false";
}

void JsonWriter::value(long long v) {
    beforeValue();
    out_ += std::to_string(v);
}

void JsonWriter::value(double v) {
    beforeValue();
    out_ += number(v);
}

void JsonWriter::precise(double v) {
    beforeValue();
    // JSON has no infinity or NaN.
    if (!std::isfinite(v)) {
        out_ += "null";
        return;
    }
    char buf[64];
    // Nine significant digits are enough to read a float back exactly.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    out_ += buf;
}

void JsonWriter::null() {
    beforeValue();
    out_ += "null";
}

std::string JsonWriter::number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    // 1.5000 becomes 1.5 and 2.0000 becomes 2. A tiny negative such as -0.00001 prints as -0.0000,
    // is cut to -0 and ends as 0.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}


void JsonWriter::quote(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            ++i;
            continue;
        }
        // Copies one whole UTF-8 sequence at a time; after a malformed byte, reading resumes at
        // the very next one.
        size_t n = ve::utf8Length(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not valid UTF-8
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    out += '"';
}

}  // namespace play
