// Helpers of the import tests: a conversion as a list of output lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "importer/converter.h"

namespace vorlath::test {

// The program's lines without their CR LF; every line must end in CR LF.
inline std::vector<std::string> programLines(const std::string& program) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < program.size()) {
        const std::size_t end = program.find("\r\n", begin);
        EXPECT_NE(end, std::string::npos) << "last line without CR LF";
        if (end == std::string::npos) break;
        lines.push_back(program.substr(begin, end - begin));
        begin = end + 2;
    }
    return lines;
}

// Converts `source` (lines joined with LF) and returns the output lines, M2 included.
inline std::vector<std::string> converted(std::string_view source,
                                          const ImportOptions& options = {}) {
    const ImportResult result = convertProgram(source, options);
    EXPECT_FALSE(result.refusal) << "refused at line " << result.refusal->line << ": "
                                 << result.refusal->reason;
    return programLines(result.program);
}

}  // namespace vorlath::test
