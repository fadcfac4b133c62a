// Sequential reading of a text file, one line per call: how program files are read.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vorlath {

// Reads a file front to back. A line ends at "\r\n", "\n" or a lone "\r" (none is part of
// the line), so files from any editor split into the lines their author saw; running a
// CR-only file as one line would merge its moves into one diagonal at the wrong height.
// The last line needs no ending. Any byte content is accepted, NUL included; a line is as
// long as the file allows. Only regular files are opened: a FIFO or a device never blocks.
class LineReader {
public:
    LineReader() = default;
    ~LineReader() { close(); }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Closes the current file, then opens `path` for reading. False when it cannot be opened;
    // the reader is then closed and every read reports the end.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // The next line into `line`. False, with `line` empty, at the end of the file, on a read
    // error and when no file is open: an empty line of the file gives true and "".
    bool readLine(std::string& line);

private:
    bool fill();  // refills buffer_ from the file; false when nothing more comes
    void reserveRestOfFile(std::string& line);

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;      // first unread byte of buffer_
    std::size_t end_ = 0;        // one past the last valid byte of buffer_
    bool skipLineFeed_ = false;  // the last line ended at "\r": a "\n" next belongs to it
};

}  // namespace vorlath
