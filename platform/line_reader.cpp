// Line-by-line reading of program files over a 64 KiB buffer.
#include "platform/line_reader.h"

#include <cstring>

namespace vorlath {

namespace {
constexpr std::size_t kBufferBytes = 64 * 1024;
}

bool LineReader::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "rb");
    return file_ != nullptr;
}

void LineReader::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    buffer_.clear();
    buffer_.shrink_to_fit();
    begin_ = end_ = 0;
}

bool LineReader::fill() {
    if (file_ == nullptr) return false;
    if (buffer_.size() != kBufferBytes) buffer_.resize(kBufferBytes);
    begin_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    return end_ > 0;
}

bool LineReader::readLine(std::string& line) {
    line.clear();
    bool gotAny = false;
    for (;;) {
        if (begin_ == end_ && !fill()) break;
        gotAny = true;
        const char* from = buffer_.data() + begin_;
        const auto* newline = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_));
        if (newline == nullptr) {
            line.append(from, end_ - begin_);
            begin_ = end_;
            continue;
        }
        line.append(from, static_cast<std::size_t>(newline - from));
        begin_ += static_cast<std::size_t>(newline - from) + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
    return gotAny;  // a last line without an ending
}

}  // namespace vorlath
