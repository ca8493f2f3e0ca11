/*
 * Defines the state that outlives a scene, with two resets: one for the look alone and one for
 * everything.
 */
#include "game/shell/globals.h"

int girlid = 0;
int Sound_int = 0;
int dressupflag = 0;
int lips_id = 0;
int eyeshadow_id = 0;
int eyelesh_id = 0;
int eyebro_id = 0;
int eyeborder_id = 0;
int eyelance_id = 0;
int blush_id = 0;
int hair_id = 0;
int dress_id = 0;
int nackless_id = 0;
int earring_id = 0;
int temp = 1;
int tag = 0;
ve::ParticleSystem* shower_partical_1 = nullptr;

// Leaves girlid, Sound_int, temp, tag and the shower pointer alone.
void resetLook() {
    dressupflag = 1000;
    blush_id = -1;
    eyebro_id = 0;
    eyeshadow_id = 0;
    eyelesh_id = 0;
    eyelance_id = -1;
    eyeborder_id = 0;
    earring_id = 0;
    nackless_id = 0;
    hair_id = 0;
    dress_id = 0;
    lips_id = 0;
}

// Must repeat the initialisers above, which differ from resetLook: blush_id and eyelance_id return
// to 0, not -1.
void resetGlobalsToProcessStart() {
    girlid = Sound_int = dressupflag = 0;
    lips_id = eyeshadow_id = eyelesh_id = eyebro_id = eyeborder_id = eyelance_id = blush_id = 0;
    hair_id = dress_id = nackless_id = earring_id = 0;
    temp = 1;
    tag = 0;
    // Only forgets the pointer; nothing is deleted here.
    shower_partical_1 = nullptr;
}
