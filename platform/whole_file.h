// Reading a whole regular file into memory, up to a size the caller names.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace vorlath {

inline constexpr std::size_t kAnyFileSize = std::numeric_limits<std::size_t>::max();

// Appends the whole file at `path` to `bytes`. False with errno set when it cannot be read:
// errno from open or read (ENOENT when missing, EINVAL when not a regular file - a FIFO would
// block, see regular_file.h), or EFBIG when it holds more than `maxBytes`. On failure `bytes`
// may hold part of the file.
bool readWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

}  // namespace vorlath
