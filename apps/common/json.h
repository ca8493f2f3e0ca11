// A small streaming JSON writer for the state dump. Strings are escaped and made valid UTF-8
// (stray bytes become U+FFFD), numbers are written finite (NaN and infinities become null) and
// short, so dumps diff well. Containers are either broken into one element a line or kept
// "inline" on one line; a broken container inside an inline one still breaks its lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace play {

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void beginObject(bool inlineMode = false) { open('{', inlineMode); }
    void endObject() { close('}'); }
    void beginArray(bool inlineMode = false) { open('[', inlineMode); }
    void endArray() { close(']'); }
    // The key of the next value inside an object.
    void key(std::string_view k);
    // A key and its value.
    template <class V>
    void member(std::string_view k, const V& v) {
        key(k);
        value(v);
    }

    void value(std::string_view s);
    void value(const char* s) { value(std::string_view(s ? s : "")); }
    void value(const std::string& s) { value(std::string_view(s)); }
    void value(bool b);
    void value(int v) { value(static_cast<long long>(v)); }
    void value(unsigned v) { value(static_cast<long long>(v)); }
    void value(long v) { value(static_cast<long long>(v)); }
    void value(unsigned long v) { value(static_cast<long long>(v)); }
    void value(long long v);
    void value(double v);
    void value(float v) { value(static_cast<double>(v)); }
    void null();
    // A number with all of a float's digits (transforms that other code computes with).
    void precise(double v);

    // Appends s as a quoted, escaped JSON string.
    static void quote(std::string& out, std::string_view s);
    // The shortest plain form of a finite number, rounded to 4 decimals ("384", "0.3333").
    static std::string number(double v);

private:
    struct Level {
        char close;
        bool inlineMode;
        int count = 0;
    };
    void open(char c, bool inlineMode);
    void close(char c);
    void beforeValue();
    void newline(size_t depth);

    std::string& out_;
    std::vector<Level> stack_;
    bool afterKey_ = false;
};

}  // namespace play
