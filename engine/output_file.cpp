/*
 * Output goes through one buffer and one latched error. open() or attach() picks the destination,
 * write() gathers bytes, flush() passes them to writeOut(), and commit() closes a descriptor and
 * renames any temporary file into place. The first failure stays in error_ and turns later writes
 * and flushes into no-ops, so a caller may ignore their results and rely on commit(). The free
 * functions test a destination beforehand or make text fit to show.
 */
#include "engine/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/utf8.h"

namespace ve {
namespace fs = std::filesystem;

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Devices, pipes and the kernel's own links cannot be renamed over; they are written in place.
bool writtenInPlace(const std::string& path) {
    // Decided by name before stat(), which follows links: with output redirected to a file,
    // /dev/fd/1 would look like a regular file and be replaced by rename.
    if (startsWith(path, "/dev/") || startsWith(path, "/proc/")) return true;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return !S_ISREG(st.st_mode);
    struct stat link {};
    // A link that leads nowhere yet: writing through it creates its target, as a plain open does.
    return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

// "out/a.json" gives "out"; a bare "a.json" has no parent part and gives ".".
std::string folderOf(const std::string& path) {
    fs::path p(path);
    return p.parent_path().empty() ? std::string(".") : p.parent_path().string();
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::fail(const char* what, int err) {
    // Later errors are usually consequences of the first, so they do not overwrite it.
    if (error_.empty()) {
        error_ = std::string(what) + " " + name_;
        if (err) error_ += std::string(": ") + std::strerror(err);
    }
    return false;
}

void OutputFile::closeQuietly() {
    if (fd_ >= 0) ::close(fd_);
    // Forgetting the number matters: a second close could hit an unrelated file that has since
    // been given the same descriptor.
    fd_ = -1;
}

bool OutputFile::open(const std::string& path, std::string& why) {
    // Must run before temp_ and fd_ are reused, since it removes the temporary file of an output
    // that was never committed.
    discard();
    error_.clear();
    name_ = path;
    target_ = path;
    if (path.empty()) {
        why = "no file name";
        return false;
    }
    if (writtenInPlace(path)) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            fail("cannot write", errno);
            why = error_;
            return false;
        }
        return true;
    }
    // A link to a file: the file is replaced, the link stays.
    struct stat link {};
    // rename() would replace the link itself, so the target becomes the resolved path, and the
    // temporary file lands in that path's folder, on the same file system.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        }
    }
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    // O_EXCL refuses a name that already exists, so a leftover "a.json.partial-42-0" moves process
    // 42 on to "a.json.partial-42-1". Any error other than EEXIST would recur with the next number
    // and ends the search.
    for (int n = 0; n < 100 && fd_ < 0; ++n) {
        temp_ = target_ + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        // Saved first because the string work below may change errno. temp_ is cleared because
        // this object did not create that file, and discard() would otherwise unlink it.
        int err = errno;
        temp_.clear();
        fail("cannot write", err);
        why = error_;
        return false;
    }
    if (replacing) {
        // The new file takes the place of the old one: it keeps its permissions (and, where this
        // process may, its owner).
        (void)::fchmod(fd_, old.st_mode & 07777);
        if (::geteuid() == 0) (void)::fchown(fd_, old.st_uid, old.st_gid);
    }
    return true;
}

void OutputFile::attach(FILE* stream, std::string name) {
    discard();
    error_.clear();
    stream_ = stream;
    name_ = std::move(name);
    target_.clear();
}

bool OutputFile::write(std::string_view data) {
    if (failed()) return false;
    // 65536 bytes. With 60000 buffered, 5000 more are kept (65000); another 1000 would reach
    // 66000, so the 65000 are flushed and the 1000 go straight out after them, in order.
    constexpr size_t kPiece = 64 << 10;
    if (buffer_.size() + data.size() < kPiece) {
        buffer_.append(data);
        return true;
    }
    return flush() && writeOut(data);
}

bool OutputFile::writeOut(std::string_view data) {
    if (failed()) return false;
    if (stream_) {
        if (!data.empty() && std::fwrite(data.data(), 1, data.size(), stream_) != data.size())
            return fail("cannot write", errno);
        return true;
    }
    if (fd_ < 0) return fail("cannot write", EBADF);
    // write() may accept only part: if it takes 60 of 100 bytes, the next round sends the other
    // 40. An interrupted call wrote nothing and is repeated.
    while (!data.empty()) {
        ssize_t n = ::write(fd_, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write", errno);
        }
        // Without this a call that makes no progress would loop forever.
        if (n == 0) return fail("cannot write", EIO);
        data.remove_prefix(size_t(n));
    }
    return true;
}

bool OutputFile::flush() {
    if (failed()) return false;
    if (!buffer_.empty()) {
        // The buffer is emptied before writing, so a piece that fails halfway is never sent twice.
        std::string pending;
        pending.swap(buffer_);
        if (!writeOut(pending)) return false;
    }
    if (stream_ && (std::fflush(stream_) != 0 || std::ferror(stream_))) return fail("cannot write", errno);
    return true;
}

bool OutputFile::commit(std::string& why) {
    flush();
    if (stream_) {
        // Only the pointer is dropped; the stream belongs to the caller and stays open.
        stream_ = nullptr;
        if (failed()) {
            why = error_;
            return false;
        }
        return true;
    }
    if (fd_ >= 0) {
        int rc = ::close(fd_);
        fd_ = -1;
        // close() can be the first to report a delayed write error, so it is checked before the
        // rename. After EINTR Linux has already released the descriptor, so that is not counted as
        // a failure.
        if (rc != 0 && errno != EINTR) fail("cannot write", errno);
    } else if (!failed()) {
        // Reached when nothing is open, including a second commit() after a successful one.
        fail("cannot write", EBADF);
    }
    if (!failed() && !temp_.empty()) {
        if (::rename(temp_.c_str(), target_.c_str()) != 0) fail("cannot write", errno);
        else temp_.clear();
    }
    if (failed()) {
        // discard() leaves error_ alone, so the reason can still be copied afterwards.
        discard();
        why = error_;
        return false;
    }
    return true;
}

// Safe to repeat, as each step resets its own state. For output written in place only the buffered
// bytes are dropped; those already handed on stay.
void OutputFile::discard() {
    closeQuietly();
    buffer_.clear();
    stream_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool writeWholeFile(const std::string& path, std::string_view data, std::string& why) {
    OutputFile f;
    if (!f.open(path, why)) return false;
    f.write(data);
    return f.commit(why);
}

bool pathWritable(const std::string& path, std::string& why) {
    std::error_code ec;
    auto type = fs::status(path, ec).type();
    if (type == fs::file_type::directory) {
        why = "cannot write " + path + ": it is a folder";
        return false;
    }
    if (type != fs::file_type::not_found && type != fs::file_type::none) {
        if (writtenInPlace(path)) {
            if (::access(path.c_str(), W_OK) == 0) return true;
            why = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    // A file is made beside its name and renamed: its folder must take new files.
    std::string real = path;
    // Resolves links as open() does, so the folder tested is the one that gets the temporary file.
    // For a name that does not exist yet realpath() fails and the path is used as given.
    if (char* r = ::realpath(path.c_str(), nullptr)) {
        real = r;
        std::free(r);
    }
    const std::string dir = folderOf(real);
    if (!fs::is_directory(dir, ec)) {
        why = "cannot write " + path + ": no folder " + dir;
        return false;
    }
    if (::access(dir.c_str(), W_OK) != 0) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool folderWritable(const std::string& dir, std::string& why) {
    std::error_code ec;
    fs::path p = dir.empty() ? fs::path(".") : fs::path(dir);
    // The folder, or the nearest one above it that exists (the rest is created when needed).
    fs::path probe = p;
    while (!probe.empty() && !fs::exists(probe, ec)) probe = probe.parent_path();
    // A relative path with no existing part, such as "out/x", shrinks to "out" and then to
    // nothing, which means the current folder.
    if (probe.empty()) probe = ".";
    if (!fs::is_directory(probe, ec)) {
        why = "cannot write into " + dir + ": " + probe.string() + " is not a folder";
        return false;
    }
    // Creating an entry in a folder takes search permission as well as write permission.
    if (::access(probe.c_str(), W_OK | X_OK) != 0) {
        why = "cannot write into " + dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool streamWritable(int fd, const std::string& name, std::string& why) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        why = "cannot write " + name + ": it is closed";
        return false;
    }
    // The access mode is a small field, not a set of flags: O_RDONLY is 0 on Linux, so it has to
    // be masked out and compared.
    if ((flags & O_ACCMODE) == O_RDONLY) {
        why = "cannot write " + name + ": it is open for reading only";
        return false;
    }
    return true;
}

namespace {
// Length of the valid UTF-8 sequence at s[i] that is not a control character, or 0.
size_t printableUtf8(std::string_view s, size_t i) {
    uint32_t cp = 0;
    const size_t n = utf8Length(s, i, &cp);
    if (n == 0 || cp < 0x20 || cp == 0x7F) return 0;
    if (cp >= 0x80 && cp <= 0x9F) return 0;  // the second set of control characters (CSI, ...)
    return n;
}
}  // namespace

std::string escapedText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            // Doubled so that a backslash followed by n in the input reads differently from an
            // escaped newline.
            if (c == '\\') out += '\\';
            out += char(c);
            ++i;
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            default: break;
        }
        // A sequence that is refused is escaped byte by byte: U+009B, stored as c2 9b, comes out
        // as \xc2\x9b.
        size_t n = c >= 0x80 ? printableUtf8(s, i) : 0;
        if (n > 0) {
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
        ++i;
    }
    return out;
}

}  // namespace ve
