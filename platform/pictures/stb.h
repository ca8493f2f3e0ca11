// Inside platform/pictures: one of stb's headers, with the warnings stb's own code gives turned
// off. The file that owns an stb library defines its implementation macros, names the header
// and includes this (no include guard: it is the header named that is included):
//   #define VE_STB_HEADER <stb/stb_image.h>
//   #include "platform/pictures/stb.h"
#ifndef VE_STB_HEADER
#error "VE_STB_HEADER names the stb header to include"
#endif
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include VE_STB_HEADER
#pragma GCC diagnostic pop
#undef VE_STB_HEADER
