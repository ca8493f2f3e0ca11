// Everything that outlives one screen: plain globals shared by all scenes.
#pragma once

namespace ve {
class ParticleSystem;
}

extern int girlid;        // selected girl, 1..4; written only by the girl selection
extern int Sound_int;     // 1 sound on, 0 off
extern int dressupflag;   // 1000 normal; 100 = makeup entered from the dress-up settings menu
extern int lips_id;
extern int eyeshadow_id;
extern int eyelesh_id;
extern int eyebro_id;
extern int eyeborder_id;
extern int eyelance_id;   // -1 = none
extern int blush_id;      // -1 = none
extern int hair_id;
extern int dress_id;
extern int nackless_id;
extern int earring_id;
extern int temp;          // drag guard: 1 = a tap on a guarded item may act
extern int tag;           // hair colour picked in the salon's colour list
extern ve::ParticleSystem* shower_partical_1;  // the salon's shower

// Clears the look globals, in this order: dressupflag 1000, blush -1, eyebrows, eyeshadow,
// eyelashes 0, eye colour -1, eyeliner, earrings, necklace, hair, dress, lipstick 0.
void resetLook();

// Back to the values at process start (tests, the runner's fresh start).
void resetGlobalsToProcessStart();
