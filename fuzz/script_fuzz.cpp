// Script text from a bug report is outside input. Whatever the bytes: no crash, a refusal names
// a real line with a message, and every accepted line prints back as a line that reads as the
// same command (monkey recordings replay through that printer).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "script.h"

namespace {

bool sameCommand(const play::Command& a, const play::Command& b) {
    auto samePoint = [](const play::Point& p, const play::Point& q) {
        return p.field == q.field && std::memcmp(&p.x, &q.x, sizeof p.x) == 0 && std::memcmp(&p.y, &q.y, sizeof p.y) == 0;
    };
    return a.kind == b.kind && samePoint(a.a, b.a) && samePoint(a.b, b.b) && a.count == b.count &&
           a.seconds == b.seconds && a.width == b.width && a.height == b.height && a.text == b.text &&
           a.scene == b.scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<play::Command> cmds;
    play::ScriptError err;
    if (!play::parseScript(text, cmds, err)) {
        if (err.line < 1 || err.message.empty() || !cmds.empty()) __builtin_trap();
        return 0;
    }
    for (const play::Command& c : cmds) {
        std::string line = play::formatCommand(c);
        if (line.find('\n') != std::string::npos) __builtin_trap();
        play::Command back;
        bool empty = false;
        std::string why;
        if (!play::parseLine(line, c.line, back, empty, why) || empty || !sameCommand(c, back)) __builtin_trap();
    }
    return 0;
}
