#pragma once
// Opening the game's own files safely: never through a symbolic link (a link planted in the data
// folder would send the game's writes elsewhere), and reading only regular files of a bounded
// size (a FIFO would block for ever, a device would never end).
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace engine {

enum class LinkRule { refuse, follow };  // follow: for a path the player named on the command line

// The whole file, or nothing with `error` saying why (missing, a link, not a regular file, larger
// than max_bytes, unreadable).
std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t max_bytes,
                                             std::string& error, LinkRule links = LinkRule::refuse);

// Opens `out` on the file (created owner-only when missing) without following a link at the
// last step of the path; false with `error` when refused or when it cannot be opened.
bool open_for_writing(std::ofstream& out, const std::filesystem::path& path, std::ios::openmode mode,
                      std::string& error);

}  // namespace engine
