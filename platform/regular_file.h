// Opening a file for reading only when it is a regular file.
#pragma once

#include <string>

namespace vorlath {

// A read-only descriptor (close-on-exec, non-blocking) for `path`, or -1 with errno set:
// errno from open when the path cannot be opened (ENOENT when it does not exist), EINVAL
// when it is not a regular file. The open does not block, so a FIFO at the path (which
// would wait for a writer) or a device is refused at once. The caller closes the descriptor.
int openRegularFileForReading(const std::string& path);

}  // namespace vorlath
