/*
 * Renders the running game as one JSON object and resolves names to its globals and nodes.
 * stateDump passes a single JsonWriter from helper to helper; they all append to the same string,
 * so call order is output order and a key must be followed directly by its value. The fields
 * section comes before the tree because its walk fills the node-to-name map that the tree uses to
 * label nodes. forEachField supplies the names of tagged menu items to both the dump and
 * findNodeField, so an item name read from a dump can be looked up again.
 */
#include "state.h"

#include <map>
#include <set>
#include <variant>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/http.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/output_file.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"
#include "json.h"

namespace play {

const std::vector<GlobalEntry>& globalsTable() {
    // Holds addresses, not values, so the table built on the first call still shows the current
    // numbers later.
    static const std::vector<GlobalEntry> t = {
        {"girlid", &girlid},           {"Sound_int", &Sound_int},       {"dressupflag", &dressupflag},
        {"lips_id", &lips_id},         {"eyeshadow_id", &eyeshadow_id}, {"eyelesh_id", &eyelesh_id},
        {"eyebro_id", &eyebro_id},     {"eyeborder_id", &eyeborder_id}, {"eyelance_id", &eyelance_id},
        {"blush_id", &blush_id},       {"hair_id", &hair_id},           {"dress_id", &dress_id},
        {"nackless_id", &nackless_id}, {"earring_id", &earring_id},     {"temp", &temp},
        {"tag", &tag},
    };
    return t;
}

// Compares by content and returns the global's own address, so a write through it changes the
// game. An unknown name gives null, which the caller must check.
int* findGlobal(const std::string& name) {
    for (const auto& g : globalsTable())
        if (name == g.name) return g.value;
    return nullptr;
}

ve::Node* nodeOf(const ve::FieldTable::Entry& e) {
    // Two pointers are followed: the entry keeps the address of the layer's member, and the member
    // holds the node. A null at either level ends as null.
    if (auto* p = std::get_if<ve::Node**>(&e.ptr)) return *p ? **p : nullptr;
    return nullptr;
}

// Takes two passes so that every registered name is in `seen` before an item name is formed. A
// registered "menu[3]" therefore wins even when it was registered after "menu".
void forEachField(const ve::Layer& layer, const FieldVisitor& visit) {
    const auto& entries = layer.fields().entries();
    std::set<std::string> seen;
    for (const auto& e : entries) {
        if (!seen.insert(e.name).second) continue;  // registered twice: the first one counts
        visit(e.name, &e, nullptr);
    }
    for (const auto& e : entries) {
        // The cast of a null node is null too, so this one test drops non-node fields, empty node
        // fields and nodes that are not menus.
        auto* menu = dynamic_cast<ve::Menu*>(nodeOf(e));
        if (!menu) continue;
        for (ve::MenuItem* item : menu->items()) {
            if (item->getTag() == -1) continue;
            std::string name = e.name + "[" + std::to_string(item->getTag()) + "]";
            // With two items tagged 7 in the field "menu", the first becomes "menu[7]" and the
            // second is skipped.
            if (!seen.insert(name).second) continue;
            visit(name, nullptr, item);
        }
    }
}

// `why` is written only when the result is null. A registered name is settled in the first branch,
// found or not, and never falls through to the menu items.
ve::Node* findNodeField(const std::string& name, std::string& why) {
    ve::Layer* layer = ve::Director::instance().runningLayer();
    if (!layer) {
        why = "the running scene has no layer";
        return nullptr;
    }
    if (const auto* e = layer->fields().find(name)) {
        // nodeOf gives null both for a wrong kind and for an empty node, so the kind is tested
        // first to report the right reason.
        if (!std::holds_alternative<ve::Node**>(e->ptr)) {
            why = "field \"" + name + "\" of " + layer->sceneClassName() + " is not a node";
            return nullptr;
        }
        ve::Node* n = nodeOf(*e);
        if (!n) why = "field \"" + name + "\" of " + layer->sceneClassName() + " holds no node";
        return n;
    }
    ve::Node* found = nullptr;
    // The visitor cannot stop the walk, so `!found` only saves comparisons after the match. `item`
    // is null for registered fields, which leaves just the menu items.
    forEachField(*layer, [&](const std::string& n, const ve::FieldTable::Entry*, ve::Node* item) {
        if (!found && item && n == name) found = item;
    });
    if (!found) why = std::string("no field \"") + name + "\" in " + layer->sceneClassName();
    return found;
}

namespace {

// The first matching type decides. Other nodes, and particle systems without a texture, give an
// empty string, so the key is still written.
std::string pictureOf(const ve::Node* n) {
    if (auto* item = dynamic_cast<const ve::MenuItem*>(n)) return item->pictureName();
    if (auto* label = dynamic_cast<const ve::Label*>(n)) return label->pictureName();
    if (auto* s = dynamic_cast<const ve::Sprite*>(n)) return s->pictureName();
    if (auto* p = dynamic_cast<const ve::ParticleSystem*>(n)) return p->getTexture() ? p->getTexture()->name() : "";
    return "";
}

// What counts as enabled depends on the type: for a layer it is whether it has touch input, and a
// node of no listed type reports true.
bool enabledOf(const ve::Node* n) {
    if (auto* item = dynamic_cast<const ve::MenuItem*>(n)) return item->isEnabled();
    if (auto* menu = dynamic_cast<const ve::Menu*>(n)) return menu->isEnabled();
    if (auto* layer = dynamic_cast<const ve::Layer*>(n)) return layer->hasTouchInput();
    return true;
}

}  // namespace

void writeWhere(JsonWriter& w) {
    ve::Director& d = ve::Director::instance();
    ve::Layer* layer = d.runningLayer();
    w.member("scene", layer ? layer->sceneClassName() : "");
    w.member("frame", d.frameCount());
    w.member("time", d.totalTime());
}

void writeGlobals(JsonWriter& w) {
    w.beginObject(true);
    for (const auto& g : globalsTable()) {
        w.member(g.name, *g.value);
    }
    w.endObject();
}

void writeRequests(JsonWriter& w) {
    const auto& sent = ve::HttpClient::instance().sent();
    // Inline only when empty: no requests print as a bracket pair on one line, otherwise each
    // request gets its own line.
    w.beginArray(sent.empty());
    for (const auto& s : sent) {
        w.beginObject(true);
        w.member("url", s.url);
        w.member("type", s.type);
        w.member("tag", s.tag);
        w.member("outcome", ve::HttpClient::outcomeName(s.outcome));
        w.member("code", s.code);
        w.endObject();
    }
    w.endArray();
}

void writeNodeKeys(JsonWriter& w, const ve::Node* n, const std::string* field) {
    w.member("type", n->typeName());
    if (field) {
        w.member("field", *field);
    }
    w.member("picture", pictureOf(n));
    w.member("x", n->getPositionX());
    w.member("y", n->getPositionY());
    w.member("z", n->getZOrder());
    w.member("visible", n->isVisible());
    w.member("enabled", enabledOf(n));
    w.member("opacity", int(n->getOpacity()));
    w.key("color");
    w.beginArray(true);
    ve::Rgb c = n->getColor();
    w.value(int(c.r));
    w.value(int(c.g));
    w.value(int(c.b));
    w.endArray();
    w.member("rotation", n->getRotation());
    w.member("scaleX", n->getScaleX());
    w.member("scaleY", n->getScaleY());
    w.member("tag", n->getTag());
    w.member("actions", n->runningActionCount());
    // Extra facts of some types, after the common keys.
    ve::Size size = n->getContentSize();
    w.member("width", size.width);
    w.member("height", size.height);
    if (auto* label = dynamic_cast<const ve::Label*>(n)) {
        w.member("text", label->getString());
    }
    if (auto* p = dynamic_cast<const ve::ParticleSystem*>(n)) {
        w.member("particles", p->getParticleCount());
        w.member("totalParticles", p->getTotalParticles());
    }
}

namespace {

using NodeNames = std::map<const ve::Node*, std::string>;

// Recurses depth first, passing the same `names` down. With null `names` no node gets a "field"
// key.
void writeNode(JsonWriter& w, const ve::Node* n, const NodeNames* names, bool withChildren) {
    w.beginObject(true);
    const std::string* field = nullptr;
    if (names) {
        // Points into the map rather than copying, so the map must not lose this entry while the
        // keys are written.
        if (auto it = names->find(n); it != names->end()) field = &it->second;
    }
    writeNodeKeys(w, n, field);
    if (withChildren) {
        w.key("children");
        const auto& kids = n->getChildren();
        w.beginArray(kids.empty());
        for (const ve::Node* k : kids) writeNode(w, k, names, true);
        w.endArray();
    }
    w.endObject();
}

void writeFieldValue(JsonWriter& w, const ve::FieldTable::Entry& e) {
    // The branches are chosen at compile time for each pointer kind, so each one only has to
    // compile for its own type.
    std::visit(
        [&](auto* p) {
            using P = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<P, int> || std::is_same_v<P, float> || std::is_same_v<P, bool>) {
                w.value(*p);
            } else if constexpr (std::is_same_v<P, ve::Vec2>) {
                w.beginObject(true);
                w.member("x", p->x);
                w.member("y", p->y);
                w.endObject();
            } else if constexpr (std::is_same_v<P, ve::Size>) {
                w.beginObject(true);
                w.member("width", p->width);
                w.member("height", p->height);
                w.endObject();
            } else if constexpr (std::is_same_v<P, ve::Rect>) {
                w.beginObject(true);
                w.member("x", p->origin.x);
                w.member("y", p->origin.y);
                w.member("width", p->size.width);
                w.member("height", p->size.height);
                w.endObject();
            } else if constexpr (std::is_same_v<P, const char*>) {
                // Tested here because JsonWriter would write a null C string as "", and the dump
                // would then lose the difference between unset and empty.
                if (*p) w.value(*p); else w.null();
            } else {
                // A new kind in the field table without a branch above stops the build here.
                static_assert(std::is_same_v<P, ve::Node*>, "a field kind the dump does not know");
                // Children are left out, since the tree section writes them.
                if (*p) writeNode(w, *p, nullptr, false); else w.null();
            }
        },
        e.ptr);
}

void writeStrings(JsonWriter& w, const std::vector<std::string>& v) {
    w.beginArray(v.empty());
    for (const auto& s : v) w.value(s);
    w.endArray();
}

}  // namespace

std::string stateDump() {
    ve::Director& d = ve::Director::instance();
    ve::Layer* layer = d.runningLayer();
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    writeWhere(w);

    w.key("globals");
    writeGlobals(w);

    ve::AudioEngine& a = ve::AudioEngine::instance();
    w.key("audio");
    w.beginObject(true);
    w.member("music", a.music());
    w.member("music_playing", a.isMusicPlaying());
    w.member("music_paused", a.isMusicPaused());
    w.member("effects_paused", a.soundsPaused());
    w.member("music_volume", a.musicVolume());
    w.member("effects_volume", a.soundVolume());
    w.endObject();

    w.key("host");
    // Without a recording bridge the "host" key still gets an array, an empty one.
    static const std::vector<std::string> none;
    RecordingHostBridge* host = recordingHostBridge();
    writeStrings(w, host ? host->calls : none);

    w.key("log");
    writeStrings(w, ve::LogRecorder::instance().snapshot());

    w.key("http");
    writeRequests(w);

    NodeNames names;
    w.key("fields");
    w.beginObject(!layer);
    if (layer) {
        forEachField(*layer, [&](const std::string& name, const ve::FieldTable::Entry* e, ve::Node* item) {
            w.key(name);
            if (e) {
                writeFieldValue(w, *e);
                // emplace keeps the first name: if fields "a" and "b" hold the same node, the tree
                // calls it "a". Registered fields are visited before menu items, so their names
                // also win over "menu[7]".
                if (ve::Node* n = nodeOf(*e)) names.emplace(n, name);
            } else {
                writeNode(w, item, nullptr, false);
                names.emplace(item, name);
            }
        });
    }
    w.endObject();

    w.key("tree");
    // `names` is complete by now. Without a scene the key still needs a value, hence the null.
    if (ve::Scene* s = d.runningScene()) writeNode(w, s, &names, true); else w.null();

    const ve::FrameStats& st = d.lastFrameStats();
    w.key("stats");
    w.beginObject(true);
    w.member("draw_calls", st.drawCalls);
    w.member("quads", st.quads);
    w.member("pixels", st.pixels);
    // Picture memory held now, as it really is: the trimmed parts kept on the CPU (pictures not
    // yet on a GPU, labels) and what the renderer holds on the GPU.
    w.key("textureBytes");
    w.beginObject(true);
    w.member("cpu", static_cast<long long>(ve::Texture::heldCpuBytes()));
    // No renderer may be set, and then the count is 0.
    w.member("gpu", static_cast<long long>(d.renderer() ? d.renderer()->textureBytes() : 0));
    w.endObject();
    w.endObject();
    w.endObject();
    out += '\n';
    return out;
}


// The text is built in full before the target is opened, and success is known only from commit.
bool writeDump(const std::string& target, FILE* out, std::string& why) {
    const std::string d = stateDump();
    ve::OutputFile f;
    if (target == "-") f.attach(out, "the dump to standard output");
    else if (!f.open(target, why)) return false;
    f.write(d);
    return f.commit(why);
}

}  // namespace play
