#include "trace_writer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/trace.h"
#include "json.h"

namespace play {

TraceWriter::~TraceWriter() {
    if (!f_) return;
    ve::trace::setSink(nullptr);
    std::fclose(f_);
    std::error_code ec;
    std::filesystem::remove(part_, ec);
}

bool TraceWriter::open(const std::string& path, std::string& why) {
    path_ = path;
    part_ = path + ".part";
    f_ = std::fopen(part_.c_str(), "wb");
    if (!f_) {
        why = "cannot write " + part_ + ": " + std::strerror(errno);
        return false;
    }
    std::fputs("{\"displayTimeUnit\":\"ms\",\"traceEvents\":[\n", f_);
    event(R"({"name":"process_name","ph":"M","pid":1,"tid":1,"args":{"name":"velvet-play"}})");
    event(R"({"name":"thread_name","ph":"M","pid":1,"tid":1,"args":{"name":"game"}})");
    ve::trace::setSink([this](const ve::trace::Span& s) {
        std::string e;
        JsonWriter w(e);
        w.beginObject(true);
        w.key("name");
        w.value(s.name);
        w.key("cat");
        w.value(std::string_view(s.name) == "frame" ? "frame" : "phase");
        w.key("ph");
        w.value("X");
        w.key("ts");
        w.precise(s.startUs);
        w.key("dur");
        w.precise(s.lengthUs);
        w.key("pid");
        w.value(1);
        w.key("tid");
        w.value(1);
        w.key("args");
        w.beginObject(true);
        w.key("frame");
        w.value(s.frame);
        w.endObject();
        w.endObject();
        event(e);
    });
    return true;
}

void TraceWriter::event(const std::string& json) {
    if (!f_) return;
    if (!first_) std::fputs(",\n", f_);
    first_ = false;
    if (std::fputs(json.c_str(), f_) < 0) failed_ = true;
}

void TraceWriter::line(int number, const std::string& text) {
    if (!f_) return;
    std::string e;
    JsonWriter w(e);
    w.beginObject(true);
    w.key("name");
    w.value("line " + std::to_string(number) + ": " + text);
    w.key("cat");
    w.value("script");
    w.key("ph");
    w.value("i");
    w.key("s");
    w.value("t");
    w.key("ts");
    w.precise(ve::trace::nowUs());
    w.key("pid");
    w.value(1);
    w.key("tid");
    w.value(1);
    w.endObject();
    event(e);
}

bool TraceWriter::close(std::string& why) {
    if (!f_) {
        why = "no trace is open";
        return false;
    }
    ve::trace::setSink(nullptr);
    std::fputs("\n]}\n", f_);
    bool ok = !failed_ && std::fflush(f_) == 0 && !std::ferror(f_);
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(part_, ec);
        why = "cannot write " + path_;
        return false;
    }
    std::filesystem::rename(part_, path_, ec);
    if (ec) {
        std::filesystem::remove(part_, ec);
        why = "cannot write " + path_ + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace play
