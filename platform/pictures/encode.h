// Inside platform/pictures: what the PNG writer (encode.cpp, the one file that compiles stb's
// encoder) lends the PNG reader.
#pragma once

namespace ve::pictures {

// The CRC-32 a PNG chunk stores of its type and data (`len` bytes from `bytes`).
unsigned chunkCrc(const unsigned char* bytes, int len);

}  // namespace ve::pictures
