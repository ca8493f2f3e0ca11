// What the runner reads from the running game: the shared globals by name, the running
// layer's fields (a menu field also names its items "<menu>[<tag>]"), and the state dump.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/fields.h"

namespace ve {
class Layer;
class Node;
}  // namespace ve

namespace play {

struct GlobalEntry {
    const char* name;
    int* value;
};
// The globals in dump order.
const std::vector<GlobalEntry>& globalsTable();
int* findGlobal(const std::string& name);

// Every field of the layer in order: the registered fields, then for every field that holds a
// menu, its items with a tag as "<field>[<tag>]" (a registered field of the same name wins;
// items without a tag are not listed). `entry` is null for those items, `node` is the item.
using FieldVisitor = std::function<void(const std::string& name, const ve::FieldTable::Entry* entry, ve::Node* item)>;
void forEachField(const ve::Layer& layer, const FieldVisitor& visit);

// The node a field name stands for in the running layer, or null with the reason.
ve::Node* findNodeField(const std::string& name, std::string& why);
// The node held by a field entry (null for non-node fields and null pointers).
ve::Node* nodeOf(const ve::FieldTable::Entry& e);

class JsonWriter;
// The keys the dump writes for a node, into an object the caller has begun: type, field (when
// `field` is given), picture, position, z, visibility, enabled, opacity, colour, rotation, scale,
// tag, running actions, size and the facts of some types (a label's text, a particle count).
// The inspector writes the same keys and adds its own.
void writeNodeKeys(JsonWriter& w, const ve::Node* n, const std::string* field);
// The shared globals as one object, and the HTTP requests sent so far as one array, as the dump
// writes them.
void writeGlobals(JsonWriter& w);
// The keys that say where the game is: the running scene's class, the frame and the time.
void writeWhere(JsonWriter& w);
void writeRequests(JsonWriter& w);

// The whole state dump as one JSON object (with a final newline).
std::string stateDump();
// Writes the dump to `target` ("-" = `out`); false with the reason when it cannot be written.
bool writeDump(const std::string& target, FILE* out, std::string& why);

}  // namespace play
