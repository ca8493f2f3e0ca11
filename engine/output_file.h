// Output that is never lost silently. Every write, flush and close is checked, and the first
// failure is kept with a reason that names the output ("cannot write out/a.json: No space left
// on device"), so a program can exit non-zero instead of leaving a cut file behind as if it were
// whole.
//
// A regular file is written under a temporary name beside it ("NAME.partial-PID-N") and renamed
// over NAME only by commit(): until then NAME keeps what it held before (or does not exist), so
// a reader never mistakes a truncated file for a complete one. A process that dies on the way
// leaves the temporary file with everything flushed so far. Anything else that can be written
// (a terminal, a pipe, a device such as /dev/null, the /dev/fd and /proc links) is written in
// place, and so is a stream the caller owns, such as standard output.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace ve {

class OutputFile {
public:
    OutputFile() = default;
    // An output that was not committed is discarded (its temporary file removed).
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens `path` for writing; false with the reason. Nothing at `path` changes yet.
    bool open(const std::string& path, std::string& why);
    // Writes to a stream the caller keeps open (standard output); `name` is what messages call it.
    void attach(FILE* stream, std::string name);

    // False once anything has failed (this write or an earlier one); error() says what. Small
    // writes are gathered and handed on in large pieces.
    bool write(std::string_view data);
    // Hands everything written so far to the system, so a crash keeps it.
    bool flush();
    // Flushes and closes; a file is renamed to its name. False with the reason; a file that
    // failed is removed, so only whole outputs appear.
    bool commit(std::string& why);
    // Drops the output: the temporary file is removed, the name keeps what it held.
    void discard();

    bool isOpen() const { return fd_ >= 0 || stream_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // What messages call the output: its path, or the name given to attach().
    const std::string& name() const { return name_; }
    // Where the bytes are until commit(): the temporary file, or the name itself.
    const std::string& writtenTo() const { return temp_.empty() ? name_ : temp_; }

private:
    bool fail(const char* what, int err);
    bool writeOut(std::string_view data);
    void closeQuietly();

    int fd_ = -1;
    FILE* stream_ = nullptr;
    std::string name_, target_, temp_, error_, buffer_;
};

// Writes all of `data` to `path` through an OutputFile; false with the reason.
bool writeWholeFile(const std::string& path, std::string_view data, std::string& why);
// Whether `path` could be created or replaced now, without touching it, so a run whose output
// cannot land is refused before it starts. "-" (standard output) is checked by streamWritable.
bool pathWritable(const std::string& path, std::string& why);
// Whether a folder exists and can take files, or can be created; false with the reason.
bool folderWritable(const std::string& dir, std::string& why);
// Whether file descriptor `fd` is open for writing (a closed standard output is not).
bool streamWritable(int fd, const std::string& name, std::string& why);

// `text` with every control character and every byte that is not valid UTF-8 written as an
// escape (\n, \t, \x1b, ...), so that text from a file or the command line can be shown on a
// terminal or in a one-line comment whole, and cannot move the cursor or end the line.
std::string escapedText(std::string_view text);

}  // namespace ve
