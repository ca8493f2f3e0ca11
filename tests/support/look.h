// The look globals as one value, for tests of where the look survives a change of scene.
#pragma once
#include <ostream>

#include "game/shell/globals.h"

// A look worn by the player: every look global away from its reset value.
struct Look {
    int dressupflag, lips, eyeshadow, eyelesh, eyebro, eyeborder, eyelance, blush, hair, dress, nackless, earring;
    bool operator==(const Look&) const = default;
};
inline constexpr Look kWorn{1000, 3, 4, 5, 6, 7, 2, 8, 9, 10, 11, 12};
inline constexpr Look kReset{1000, 0, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0};

// Each part of a look and the global that holds it.
struct LookPart {
    const char* name;
    int Look::*part;
    int* global;
};
inline const LookPart kLookParts[] = {
    {"flag", &Look::dressupflag, &dressupflag}, {"lips", &Look::lips, &lips_id},
    {"eyeshadow", &Look::eyeshadow, &eyeshadow_id}, {"lashes", &Look::eyelesh, &eyelesh_id},
    {"brows", &Look::eyebro, &eyebro_id},       {"liner", &Look::eyeborder, &eyeborder_id},
    {"lens", &Look::eyelance, &eyelance_id},    {"blush", &Look::blush, &blush_id},
    {"hair", &Look::hair, &hair_id},            {"dress", &Look::dress, &dress_id},
    {"necklace", &Look::nackless, &nackless_id}, {"earrings", &Look::earring, &earring_id},
};

inline void wear(const Look& l) {
    for (const LookPart& p : kLookParts) *p.global = l.*p.part;
}
inline Look worn() {
    Look l{};
    for (const LookPart& p : kLookParts) l.*p.part = *p.global;
    return l;
}
inline void PrintTo(const Look& l, std::ostream* os) {
    const char* sep = "{";
    for (const LookPart& p : kLookParts) {
        *os << sep << p.name << " " << l.*p.part;
        sep = ", ";
    }
    *os << "}";
}
