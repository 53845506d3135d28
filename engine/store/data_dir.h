#pragma once
// Where the game keeps its data (the store, the log, the kits' files) when no folder is given:
// $XDG_DATA_HOME/streetline when that variable holds an absolute path, else
// ~/.local/share/streetline.
#include <filesystem>

namespace engine {

std::filesystem::path default_data_dir();

// Creates the folder (and missing parents) and limits a newly made folder to its owner; an
// existing folder is left as it is. False, with an error logged, when it cannot be created.
bool make_private_folder(const std::filesystem::path& folder);

}  // namespace engine
