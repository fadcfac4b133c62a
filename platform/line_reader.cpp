// Line-by-line reading of program files over a 64 KiB buffer.
#include "platform/line_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/regular_file.h"

namespace vorlath {

namespace {
constexpr std::size_t kBufferBytes = 64 * 1024;
}

bool LineReader::open(const std::string& path) {
    close();
    // Only a regular file, opened without blocking: a FIFO would wait for a writer.
    const int fd = openRegularFileForReading(path);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "rb");
    if (file_ == nullptr) ::close(fd);
    return file_ != nullptr;
}

void LineReader::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    buffer_.clear();
    buffer_.shrink_to_fit();
    begin_ = end_ = 0;
    skipLineFeed_ = false;
}

bool LineReader::fill() {
    if (file_ == nullptr) return false;
    if (buffer_.size() != kBufferBytes) buffer_.resize(kBufferBytes);
    begin_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    return end_ > 0;
}

// A line that outgrows the buffer may be most of the file: its text gets room for the rest
// of the file at once, so that it does not grow by doubling, which would take up to three
// times its size while the old text is copied into the new.
void LineReader::reserveRestOfFile(std::string& line) {
    if (line.size() < kBufferBytes || line.capacity() - line.size() >= kBufferBytes) return;
    struct stat status {};
    const off_t at = ::ftello(file_);
    if (::fstat(::fileno(file_), &status) != 0 || at < 0 || status.st_size <= at) return;
    line.reserve(line.size() + static_cast<std::size_t>(status.st_size - at));
}

bool LineReader::readLine(std::string& line) {
    line.clear();
    bool gotAny = false;
    for (;;) {
        if (begin_ == end_ && !fill()) break;
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (buffer_[begin_] == '\n' && ++begin_ == end_) continue;
        }
        gotAny = true;
        const char* from = buffer_.data() + begin_;
        const char* stop = buffer_.data() + end_;
        const char* lineEnd = from;
        while (lineEnd != stop && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
        line.append(from, static_cast<std::size_t>(lineEnd - from));
        begin_ += static_cast<std::size_t>(lineEnd - from);
        if (lineEnd == stop) {
            reserveRestOfFile(line);
            continue;
        }
        ++begin_;
        skipLineFeed_ = *lineEnd == '\r';
        return true;
    }
    return gotAny;  // a last line without an ending
}

}  // namespace vorlath
