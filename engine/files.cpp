/*
 * Loads one whole file into memory under a hard upper bound, relying on the open descriptor and
 * not on the path or the reported size: that size only picks the first buffer, and reading goes on
 * until end of file.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace ve {

bool readRegularFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>& bytes, std::string* why) {
    bytes.clear();
    auto fail = [&](std::string reason) {
        bytes.clear();
        bytes.shrink_to_fit();
        if (why) *why = std::move(reason);
        return false;
    };
    // O_NONBLOCK keeps the open of a pipe that has no writer from waiting for one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        return fail(e == ENOENT || e == ENOTDIR ? "missing" : e == EACCES ? "permission denied" : std::strerror(e));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (st.st_size < 0 || uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return fail("larger than " + std::to_string(maxBytes) + " bytes");
    }
    bytes.resize(size_t(st.st_size));
    size_t got = 0;
    // Read until the end, whatever the size said: a file that grew since is cut at the bound.
    for (;;) {
        // A full buffer does not prove the end of the file. With a bound of 10000 and a reported
        // size of 0 it grows to 4096, 8192, then 10000; at the bound one extra byte is probed, to
        // tell an exact fit from a longer file.
        if (got == bytes.size()) {
            if (bytes.size() >= maxBytes) {
                unsigned char extra;
                ssize_t n;
                do n = ::read(fd, &extra, 1); while (n < 0 && errno == EINTR);
                if (n > 0) {
                    ::close(fd);
                    return fail("larger than " + std::to_string(maxBytes) + " bytes");
                }
                break;
            }
            bytes.resize(std::min(maxBytes, std::max<size_t>(bytes.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return fail("unreadable");
        }
        if (n == 0) break;
        got += size_t(n);
    }
    ::close(fd);
    // Drops the unused tail left by growing, or by a file that shrank.
    bytes.resize(got);
    return true;
}

}  // namespace ve
