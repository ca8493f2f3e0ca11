#include "apps/web/page.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "apps/common/json.h"
#include "apps/common/inspect.h"
#include "apps/common/state.h"
#include "apps/web/session.h"
#include "engine/director.h"
#include "engine/node.h"
#include "game/shell/entries.h"

namespace {

EM_JS(void, page_call, (const char* what, const char* text), {
    var f = Module['onGame'];
    if (f) f(UTF8ToString(what), UTF8ToString(text));
});

// "name\nvalue\n" for each query word the game knows, malloc'd (the caller frees it).
EM_JS(char*, page_settings, (), {
    var known = ['analytics-endpoint', 'tracking-id', 'ad-unit'];
    var out = "";
    try {
        var q = new URLSearchParams(window.location.search);
        known.forEach(function(k) {
            var v = q.get(k);
            // A value with a line break would end the list early; such a value is no setting.
            if (v !== null && v.indexOf('\n') < 0) out += k + '\n' + v + '\n';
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
        velvet::setSetting(list.substr(at, a - at), list.substr(a + 1, b - a - 1));
        at = b + 1;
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
        w.key("error");
        w.value(why.empty() ? std::string("no field name") : why);
    } else {
        ve::Rect r = n->worldBoundingBox();
        w.key("x");
        w.value(r.origin.x);
        w.key("y");
        w.value(r.origin.y);
        w.key("width");
        w.value(r.size.width);
        w.key("height");
        w.value(r.size.height);
    }
    w.endObject();
    return out.c_str();
}

}
