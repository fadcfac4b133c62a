// Texts of the main window that the layers below it leave to the window: the caption of an
// opened program.
#pragma once

#include <string>
#include <string_view>

namespace vorlath {

// Where an "open program" request came from; it only chooses the caption text.
enum class OpenSource {
    Menu,     // "文件(&F)" -> "打开(&O)"
    Toolbar,  // toolbar button "打开"
};

// The caption once a program has been opened (or its opening failed): "VorlathV1.0  - "
// + path from the menu (two spaces before the hyphen), three spaces from the toolbar.
inline std::string programCaption(OpenSource source, std::string_view path) {
    std::string caption = source == OpenSource::Menu ? "VorlathV1.0  - " : "VorlathV1.0   - ";
    caption.append(path);
    return caption;
}

}  // namespace vorlath
