// What an inspector shows of the running scene at one moment, as one JSON object: every node of
// the tree (in tree order, each with its parent, its world transform and box, and its place in
// the drawing order), the touch handlers in the order the router serves them with the areas
// where each would claim a touch, and the engine's own answer at a set of sample points, so a
// page applying the handlers' areas can check that it reaches what the engine would.
//
//   { "scene", "frame", "time", "globals": {..}, "log": n, "http": [..],
//     "nodes": [ {"id", "parent", "key", "type", "field"?, "picture", "x", "y", "z", "visible",
//                 "shown", "enabled", "opacity", "color", "rotation", "scaleX", "scaleY", "tag",
//                 "actions", "parked"?, "width", "height", "m": [a,b,c,d,tx,ty], "box": [x,y,w,h],
//                 "draw": n | -1, "paints": b, "text"? } ],
//     "handlers": [ {"targeted", "priority", "swallows", "node"?, "areas": [ {"node", "m", "r"} ]} ],
//     "probes": [ [x, y, node id of the first handler reached or -1], ... ] }
//
// `key` names a node the same way from one moment to the next (its field, else its place under
// its parent), so two moments can be compared. `draw` is the node's turn in drawing (-1: not
// drawn, under a hidden node); `paints` says it puts pixels on the screen itself.
#pragma once
#include <string>

namespace play {

std::string inspectSnapshot();

}  // namespace play
