/*
 * Collects the state of a running game at chosen moments and turns it into one HTML page that
 * carries its own script, style and pictures. beginLine() remembers the current script line,
 * frameDone() counts frames, and stop() stores a snapshot and, if possible, a picture under that
 * line, so beginLine() has to come before the stops it should label. page() writes the run and the
 * snapshots as two JSON blocks for the page's script, and write() saves the result as index.html.
 */
#include "inspector.h"

#include <filesystem>
#include <sstream>

#include "contact_sheet.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/output_file.h"
#include "inspect.h"
#include "json.h"

namespace play {

// The page's script and style (web/inspector.js, web/inspector.css), built into the program so
// the page it writes needs nothing else.
extern const char kInspectorScript[];
extern const char kInspectorStyle[];

namespace {

// Each three bytes form 24 bits, cut into four characters; a shorter rest is padded with equal
// signs. "Man" gives TWFu, "Ma" gives TWE= and "M" gives TQ==.
std::string base64(const std::string& in) {
    static const char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < in.size(); i += 3) {
        // Without the unsigned char casts, bytes from 0x80 up could be sign-extended and overwrite
        // the bits of their neighbours.
        unsigned v = unsigned((unsigned char)in[i]) << 16 | unsigned((unsigned char)in[i + 1]) << 8 | (unsigned char)in[i + 2];
        out += k[v >> 18 & 63];
        out += k[v >> 12 & 63];
        out += k[v >> 6 & 63];
        out += k[v & 63];
    }
    if (i < in.size()) {
        unsigned v = unsigned((unsigned char)in[i]) << 16;
        if (i + 1 < in.size()) v |= unsigned((unsigned char)in[i + 1]) << 8;
        out += k[v >> 18 & 63];
        out += k[v >> 12 & 63];
        out += i + 1 < in.size() ? k[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// JSON inside a <script> element must not hold "</" (it would end the element early).
std::string forScriptElement(const std::string& json) {
    // JSON allows a slash to be written with a backslash before it, so the parsed text is
    // unchanged.
    std::string out;
    out.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        if (json[i] == '<' && i + 1 < json.size() && json[i + 1] == '/') {
            out += "<\\/";
            ++i;
        } else {
            out += json[i];
        }
    }
    return out;
}

}  // namespace

Inspector::Inspector(Player& player, std::string scriptName, std::string scriptText, int everyFrames)
    : player_(player), scriptName_(std::move(scriptName)), every_(everyFrames) {
    std::stringstream ss(scriptText);
    std::string l;
    while (std::getline(ss, l)) {
        // getline leaves the carriage return of a CRLF script at the end of the line.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines_.push_back(l);
    }
}

void Inspector::beginLine(const Command& c) { line_ = c.line; }

void Inspector::frameDone() {
    // Zero or less turns the periodic stops off and leaves only direct calls to stop().
    if (every_ <= 0) return;
    if (++sinceStop_ >= every_) stop("frame " + std::to_string(ve::Director::instance().frameCount()));
}

void Inspector::stop(const std::string& why) {
    // Any stop restarts the interval: with every_ = 10 and a direct stop after frame 4, the next
    // periodic one comes after frame 14.
    sinceStop_ = 0;
    Stop s;
    s.why = why;
    s.line = line_;
    s.snapshot = inspectSnapshot();
    Graphics* g = player_.graphics();
    std::string gWhy;
    // This reason is kept once for the whole run; gWhy stays empty, so the stop's own text gets no
    // suffix.
    if (!g || !g->started()) {
        if (noPictures_.empty()) noPictures_ = "the renderer did not start";
    } else if (ve::Director::instance().framesPaused()) {
        // Nothing is drawn in the background: the last picture would show another moment.
        gWhy = "the app is in the background";
    } else if (!g->grabFrameJpeg(1024, s.jpeg, gWhy)) {
        // page() takes an empty jpeg as "no shot", so bytes left by a failed grab must not remain.
        s.jpeg.clear();
    }
    if (!gWhy.empty() && s.jpeg.empty() && noPictures_.empty()) s.why += " (no screenshot: " + gWhy + ")";
    stops_.push_back(std::move(s));
}

std::string Inspector::page() const {
    std::string data;
    JsonWriter w(data);
    w.beginObject(true);
    w.member("script", scriptName_);
    w.key("lines");
    w.beginArray(true);
    for (const auto& l : lines_) w.value(l);
    w.endArray();
    w.member("noPictures", noPictures_);
    w.key("log");
    w.beginArray(true);
    for (const auto& l : ve::LogRecorder::instance().snapshot()) w.value(l);
    w.endArray();
    w.key("stops");
    w.beginArray(true);
    for (const Stop& s : stops_) {
        w.beginObject(true);
        w.member("why", s.why);
        w.member("line", s.line);
        w.member("shot", s.jpeg.empty() ? std::string() : "data:image/jpeg;base64," + base64(s.jpeg));
        w.endObject();
    }
    w.endArray();
    w.endObject();
    // The snapshots are JSON already: spliced in as they are.
    std::string snaps = "[";
    // Same order as the stops array above: index i in both blocks is the same stop. With no stops
    // the result is an empty array.
    for (size_t i = 0; i < stops_.size(); ++i) snaps += (i ? "," : "") + stops_[i].snapshot;
    snaps += "]";

    std::string page;
    page += "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n";
    // Nothing may be fetched: the page is a bug report's attachment and must open anywhere.
    page += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
            "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n";
    page += "<title>Inspector: " + htmlText(scriptName_) + "</title>\n<link rel=\"icon\" href=\"data:,\">\n";
    page += "<style>\n";
    page += kInspectorStyle;
    page += "</style>\n</head><body class=\"inspector-page\">\n";
    // Browsers do not run a script element of this type, they only keep its text. Both data blocks
    // stand before the scripts, so they are in the document when openPage() is called.
    page += "<script type=\"application/json\" id=\"inspector-run\">" + forScriptElement(data) + "</script>\n";
    page += "<script type=\"application/json\" id=\"inspector-stops\">" + forScriptElement(snaps) + "</script>\n";
    page += "<script>\n";
    page += kInspectorScript;
    page += "\n</script>\n<script>VelvetInspector.openPage();</script>\n</body></html>\n";
    return page;
}

bool Inspector::write(const std::string& dir, std::string& why) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(dir, ec);
    if (ec) {
        why = "cannot create folder " + dir + ": " + ec.message();
        return false;
    }
    return ve::writeWholeFile((fs::path(dir) / "index.html").string(), page(), why);
}

}  // namespace play
