/*
 * Writes the running scene as one JSON object from a shared Walk. Field names and parked states
 * are gathered first, because number() builds keys from the field names. One pass over the tree
 * then gives ids and keys, and a second gives the drawing turns. Nodes, handlers, areas and probes
 * refer to each other by those ids, so writing starts after both passes. Without a scene the node
 * list is empty and the other parts are still written.
 */
#include "inspect.h"

#include <cmath>
#include <map>

#include "engine/director.h"
#include "engine/http.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "game/shell/GameLayer.h"
#include "json.h"
#include "state.h"

namespace play {
namespace {

struct NodeInfo {
    int id = 0;
    int draw = -1;
    std::string key;
};

// The maps are keyed by node address, so a Walk holds for one snapshot, while the tree stays
// unchanged.
struct Walk {
    std::map<const ve::Node*, NodeInfo> info;
    std::vector<const ve::Node*> order;  // tree order
    std::map<const ve::Node*, std::string> fields;
    std::map<const ve::Node*, bool> parkedInUse;
    int nextDraw = 0;
};

// Tree order, with keys that stay the same while the tree keeps its shape.
void number(Walk& w, const ve::Node* n, const std::string& parentKey) {
    NodeInfo ni;
    // The id is the node's index in order, so it is taken before the push. Ids shift when nodes
    // come or go; key is what matches a node between snapshots.
    ni.id = int(w.order.size());
    // A field name restarts the path: a node in field menu gets @menu wherever it hangs, and its
    // second child of type T, if in no field, gets @menu/T#1.
    if (auto f = w.fields.find(n); f != w.fields.end()) ni.key = "@" + f->second;
    w.order.push_back(n);
    std::map<std::string, int> seen;
    const std::string& self = ni.key;
    w.info[n] = ni;
    std::string base = parentKey;
    for (const ve::Node* k : n->getChildren()) {
        std::string type = k->typeName();
        // Siblings are counted per type, so a new child of one type leaves the keys of the other
        // types alone.
        int i = seen[type]++;
        number(w, k, (self.empty() ? base : self) + "/" + type + "#" + std::to_string(i));
    }
    // A node without a field takes the path its parent passed down. The root has none and uses its
    // type name.
    if (w.info[n].key.empty()) w.info[n].key = parentKey.empty() ? std::string(n->typeName()) : parentKey;
}

// The drawing order, as Node::visit walks it: children below zero, the node, the others.
void drawOrder(Walk& w, const ve::Node* n) {
    // Stopping here leaves the whole subtree with its initial draw of -1.
    if (!n->isVisible()) return;
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z order: the loop ends at the first one that is not
    // negative, and the rest are drawn after the node.
    for (; i < kids.size() && kids[i]->getZOrder() < 0; ++i) drawOrder(w, kids[i]);
    w.info[n].draw = w.nextDraw++;
    for (; i < kids.size(); ++i) drawOrder(w, kids[i]);
}

// Judges the node's own opacity and type; visibility, its own or an ancestor's, is left to
// shown().
bool paints(const ve::Node* n) {
    if (n->getOpacity() == 0) return false;
    return dynamic_cast<const ve::Sprite*>(n) || dynamic_cast<const ve::Label*>(n) ||
           dynamic_cast<const ve::ParticleSystem*>(n) || dynamic_cast<const ve::ColorLayer*>(n) ||
           dynamic_cast<const ve::RenderTexture*>(n);
}

bool shown(const ve::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void affine(JsonWriter& w, const ve::Affine& m) {
    w.beginArray(true);
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) w.precise(double(v));
    w.endArray();
}

void rect(JsonWriter& w, const ve::Rect& r) {
    w.beginArray(true);
    for (float v : {r.origin.x, r.origin.y, r.size.width, r.size.height}) w.precise(double(v));
    w.endArray();
}

int idOf(const Walk& w, const ve::Node* n) {
    // Null, or a node outside the numbered tree, gives -1, so a parent or area that is not in the
    // scene can still be written.
    auto it = w.info.find(n);
    return it == w.info.end() ? -1 : it->second.id;
}

// Numbers in the page are rounded like the dump's; transforms keep more digits, so a point
// tested against an area at the page lands where it lands in the engine.
void node(JsonWriter& w, const Walk& walk, const ve::Node* n) {
    // at() throws for a node that number() did not reach; the caller passes nodes from order,
    // which all have an entry.
    const NodeInfo& ni = walk.info.at(n);
    w.beginObject(true);
    w.member("id", ni.id);
    w.member("parent", n->getParent() ? idOf(walk, n->getParent()) : -1);
    w.member("key", ni.key);
    auto f = walk.fields.find(n);
    writeNodeKeys(w, n, f != walk.fields.end() ? &f->second : nullptr);
    // What the page adds to the dump's keys: shown with every ancestor, the parked state, the
    // transform and world box at full precision, the place in the drawing order.
    w.member("shown", shown(n));
    if (auto p = walk.parkedInUse.find(n); p != walk.parkedInUse.end()) {
        // Written just for nodes the game layer lists as parked nodes. The map holds "in use",
        // hence the negation.
        w.member("parked", !p->second);
    }
    w.key("m");
    affine(w, n->toWorldTransform());
    w.key("box");
    rect(w, n->worldBoundingBox());
    w.member("draw", ni.draw);
    w.member("paints", paints(n));
    w.endObject();
}

}  // namespace

std::string inspectSnapshot() {
    ve::Director& d = ve::Director::instance();
    ve::Layer* layer = d.runningLayer();
    Walk walk;
    if (layer) {
        forEachField(*layer, [&](const std::string& name, const ve::FieldTable::Entry* e, ve::Node* item) {
            ve::Node* n = e ? nodeOf(*e) : item;
            // emplace keeps the first name when two fields hold the same node.
            if (n) walk.fields.emplace(n, name);
        });
        if (auto* game = dynamic_cast<GameLayer*>(layer)) {
            for (const auto& p : game->parkedNodes()) {
                std::string why;
                // Parked entries carry a field name, which is resolved to a node here; a name that
                // finds none is skipped.
                if (ve::Node* n = findNodeField(p.field, why)) walk.parkedInUse[n] = p.inUse();
            }
        }
    }
    const ve::Node* root = d.runningScene();
    if (root) {
        number(walk, root, "");
        drawOrder(walk, root);
    }

    std::string out;
    JsonWriter w(out);
    w.beginObject(true);
    writeWhere(w);
    w.key("globals");
    writeGlobals(w);
    w.member("log", ve::LogRecorder::instance().snapshot().size());
    w.key("http");
    writeRequests(w);

    w.key("nodes");
    w.beginArray(true);
    for (const ve::Node* n : walk.order) node(w, walk, n);
    w.endArray();

    const ve::TouchRouter& router = d.touchRouter();
    w.key("handlers");
    w.beginArray(true);
    for (const auto& h : router.handlers()) {
        w.beginObject(true);
        w.member("targeted", h.targeted);
        w.member("priority", h.priority);
        w.member("swallows", h.swallows);
        if (h.node) {
            w.member("node", idOf(walk, h.node));
        }
        w.key("areas");
        w.beginArray(true);
        for (const auto& a : h.areas) {
            w.beginObject(true);
            w.member("node", idOf(walk, a.node));
            w.key("m");
            affine(w, a.toArea);
            w.key("r");
            rect(w, a.rect);
            w.endObject();
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();

    // The engine's answer where a page is most likely to be asked: the centre of every node's
    // box inside the window, and a grid over the window.
    std::vector<ve::Vec2> points;
    ve::Size win = d.windowSize();
    for (const ve::Node* n : walk.order) {
        ve::Rect r = n->worldBoundingBox();
        ve::Vec2 c{r.midX(), r.midY()};
        // Boxes without a finite centre, or centred outside the window, add no probe, so the
        // number of probes varies with the scene.
        if (std::isfinite(c.x) && std::isfinite(c.y) && c.x >= 0 && c.y >= 0 && c.x <= win.width && c.y <= win.height)
            points.push_back(c);
    }
    // Centres of 12 by 16 cells, 192 points: in a window 480 wide, x runs 20, 60, up to 460.
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 12; ++gx) points.push_back({(gx + 0.5f) * win.width / 12, (gy + 0.5f) * win.height / 16});
    w.key("probes");
    w.beginArray(true);
    for (ve::Vec2 p : points) {
        auto reach = router.reachAt(p);
        w.beginArray(true);
        w.precise(p.x);
        w.precise(p.y);
        // -1 means no handler was reached, or that the first one's node has no id in this
        // snapshot.
        w.value(reach.empty() ? -1 : idOf(walk, reach.front().node));
        w.endArray();
    }
    w.endArray();
    w.endObject();
    return out;
}

}  // namespace play
