/*
 * Streams a JSON trace to an output file, one event at a time. open() writes the head of an array
 * and installs a sink that turns each finished span into an event; line() adds script lines
 * between them. Both go through event(), and the text is complete JSON only once close() has
 * written the tail and committed it.
 */
#include "trace_writer.h"

#include "engine/trace.h"
#include "json.h"

namespace play {

// The sink captures this object, so it must be gone before the object is.
TraceWriter::~TraceWriter() {
    if (out_.isOpen()) ve::trace::setSink(nullptr);  // the file itself is dropped unless closed
}

bool TraceWriter::open(const std::string& path, std::string& why) {
    if (!out_.open(path, why)) return false;
    out_.write("{\"displayTimeUnit\":\"ms\",\"traceEvents\":[\n");
    event(R"({"name":"process_name","ph":"M","pid":1,"tid":1,"args":{"name":"velvet-play"}})");
    event(R"({"name":"thread_name","ph":"M","pid":1,"tid":1,"args":{"name":"game"}})");
    ve::trace::setSink([this](const ve::trace::Span& s) {
        std::string e;
        JsonWriter w(e);
        w.beginObject(true);
        w.member("name", s.name);
        w.member("cat", std::string_view(s.name) == "frame" ? "frame" : "phase");
        w.member("ph", "X");
        w.key("ts");
        w.precise(s.startUs);
        w.key("dur");
        w.precise(s.lengthUs);
        w.member("pid", 1);
        w.member("tid", 1);
        w.key("args");
        w.beginObject(true);
        w.member("frame", s.frame);
        w.endObject();
        w.endObject();
        event(e);
    });
    return true;
}

void TraceWriter::event(const std::string& json) {
    if (!out_.isOpen()) return;
    // The comma goes before every event but the first, since JSON allows none after the last.
    if (!first_) out_.write(",\n");
    first_ = false;
    out_.write(json);
}

void TraceWriter::line(int number, const std::string& text) {
    if (!out_.isOpen()) return;
    std::string e;
    JsonWriter w(e);
    w.beginObject(true);
    w.member("name", "line " + std::to_string(number) + ": " + text);
    w.member("cat", "script");
    w.member("ph", "i");
    w.member("s", "t");
    w.key("ts");
    w.precise(ve::trace::nowUs());
    w.member("pid", 1);
    w.member("tid", 1);
    w.endObject();
    event(e);
}

bool TraceWriter::close(std::string& why) {
    if (!out_.isOpen()) {
        why = "no trace is open";
        return false;
    }
    // Unhooked before the tail is written, or a late span would land behind the closing bracket.
    ve::trace::setSink(nullptr);
    out_.write("\n]}\n");
    return out_.commit(why);
}

}  // namespace play
