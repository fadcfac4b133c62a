// Fixture paths of the settings tests, with the shared scratch folders and whole-file
// byte helpers (readBytes, writeBytes, TempFolder).
#pragma once

#include <string>

#include "tests/support/temp_files.h"

namespace vorlath::test {

// The byte fixtures under tests/settings/fixtures.
inline std::string fixturePath(const std::string& name) {
    return std::string(VORLATH_SETTINGS_FIXTURES) + "/" + name;
}

}  // namespace vorlath::test
