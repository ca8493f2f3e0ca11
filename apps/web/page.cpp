#include "apps/web/page.h"

#include <emscripten.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "apps/common/json.h"
#include "apps/common/inspect.h"
#include "apps/common/state.h"
#include "apps/web/session.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "game/shell/entries.h"

namespace {

EM_JS(void, page_call, (const char* what, const char* text), {
    var f = Module['onGame'];
    if (f) f(UTF8ToString(what), UTF8ToString(text));
});

// "name\nvalue\n" for each query word the game knows, the value percent-encoded so that no
// character of it (a NUL, a line break) can end the list or cut what follows; malloc'd (the
// caller frees it).
EM_JS(char*, page_settings, (), {
    var known = ['analytics-endpoint', 'tracking-id', 'ad-unit'];
    var out = "";
    try {
        var q = new URLSearchParams(window.location.search);
        known.forEach(function(k) {
            var v = q.get(k);
            if (v !== null) out += k + '\n' + encodeURIComponent(v) + '\n';
        });
    } catch (e) {}
    var n = lengthBytesUTF8(out) + 1;
    var p = _malloc(n);
    stringToUTF8(out, p, n);
    return p;
});

// True when the address has the word `record`: the page then keeps the session's log lines and
// requests for its state dump (tests, bug reports); a player's page keeps nothing.
EM_JS(int, page_wants_record, (), {
    try {
        return new URLSearchParams(window.location.search).has('record') ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

}  // namespace

namespace velvet::web {

bool pageAsksToRecord() { return page_wants_record() != 0; }

void pageLog(const std::string& line) { page_call("log", line.c_str()); }
void pageNote(const std::string& line) { page_call("note", line.c_str()); }
void pageReady() { page_call("ready", ""); }
void pageScene(const std::string& name) { page_call("scene", name.c_str()); }
void pageFailed(const std::string& why) { page_call("failed", why.c_str()); }
void pageGirl(int girl) { page_call("girl", std::to_string(girl).c_str()); }
void pageWaiting(const std::vector<std::string>& pictures) {
    std::string list;
    for (const auto& p : pictures) list += (list.empty() ? "" : "\n") + p;
    page_call("waiting", list.c_str());
}

namespace {

std::string percentDecoded(const std::string& s) {
    auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c - 'a' + 10; };
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Why a value from the address cannot be a setting, or null when it can. The endpoint is where
// the page sends requests, so only an absolute http or https address is one: anything else would
// be resolved against the page or run as something other than a request.
const char* settingProblem(const std::string& name, const std::string& value) {
    for (char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return c == '\0' ? "it holds a NUL character (%00)" : "it holds a control character";
    if (name != "analytics-endpoint" || value.empty()) return nullptr;
    if (value.rfind("//", 0) == 0) return "an address that starts with // has no scheme; give http:// or https://";
    const size_t colon = value.find(':');
    const size_t stop = value.find_first_of("/?#");
    if (colon == std::string::npos || (stop != std::string::npos && stop < colon))
        return "it is not an absolute address; give http:// or https://";
    std::string scheme = value.substr(0, colon);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "javascript") return "a javascript: address is not a request";
    if (scheme == "data") return "a data: address is not a request";
    if (scheme != "http" && scheme != "https") return "only http and https addresses are requests";
    if (value.compare(colon, 3, "://") != 0 || value.size() == colon + 3 || value[colon + 3] == '/')
        return "it names no host";
    return nullptr;
}

}  // namespace

void applyPageSettings() {
    char* raw = page_settings();
    std::string list = raw ? raw : "";
    std::free(raw);
    size_t at = 0;
    while (at < list.size()) {
        size_t a = list.find('\n', at);
        if (a == std::string::npos) break;
        size_t b = list.find('\n', a + 1);
        if (b == std::string::npos) break;
        const std::string name = list.substr(at, a - at), value = percentDecoded(list.substr(a + 1, b - a - 1));
        at = b + 1;
        // Each refusal has its line; the value itself is not repeated (a tracking id stays out of
        // the log), and the other settings still apply.
        if (const char* why = settingProblem(name, value)) {
            ve::logAs(ve::LogLevel::Warning, ve::LogCategory::Host, "page settings: %s refused: %s", name.c_str(), why);
            continue;
        }
        if (name == "analytics-endpoint") {
            // "HTTPS://..." is the same address; the client speaks the scheme in lower case.
            std::string v = value;
            for (size_t i = 0; i < v.size() && v[i] != ':'; ++i) v[i] = char(std::tolower(static_cast<unsigned char>(v[i])));
            velvet::setSetting(name, v);
        } else {
            velvet::setSetting(name, value);
        }
    }
}

}  // namespace velvet::web

// The page's calls into the game.
extern "C" {

EMSCRIPTEN_KEEPALIVE void velvet_web_back() { velvet::web::sessionBack(); }

// The session so far as a velvet-play script (empty unless the page records: `?record`).
EMSCRIPTEN_KEEPALIVE const char* velvet_web_script() {
    static std::string script;
    script = velvet::web::sessionScript();
    return script.c_str();
}

// The running scene as the inspector shows it (apps/common/inspect.h).
EMSCRIPTEN_KEEPALIVE const char* velvet_web_inspect() {
    static std::string snap;
    snap = play::inspectSnapshot();
    return snap.c_str();
}

// The runner's state dump, so the page and its tests see what a headless run would report.
EMSCRIPTEN_KEEPALIVE const char* velvet_web_dump() {
    static std::string dump;
    dump = play::stateDump();
    return dump.c_str();
}

// The world-space bounding box of the running layer's field `name` (as the runner's @NAME), in
// design units, as JSON: {"x":..,"y":..,"width":..,"height":..} or {"error":"..."}.
EMSCRIPTEN_KEEPALIVE const char* velvet_web_field_box(const char* name) {
    static std::string out;
    std::string why;
    ve::Node* n = name ? play::findNodeField(name, why) : nullptr;
    out.clear();
    play::JsonWriter w(out);
    w.beginObject(true);
    if (!n) {
        w.member("error", why.empty() ? std::string("no field name") : why);
    } else {
        ve::Rect r = n->worldBoundingBox();
        w.member("x", r.origin.x);
        w.member("y", r.origin.y);
        w.member("width", r.size.width);
        w.member("height", r.size.height);
    }
    w.endObject();
    return out.c_str();
}

}
