#include "engine/store/data_dir.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace engine {

namespace {

std::filesystem::path home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a bare service environment): ask the password database.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path default_data_dir() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "streetline";
    return home_folder() / ".local" / "share" / "streetline";
}

bool make_private_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    bool created = std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        log_error("Cannot create the data folder " + folder.string() + ": " + (ec ? ec.message() : "not a folder"));
        return false;
    }
    // Only a folder made here is narrowed: an existing one the player named (--data-dir /tmp)
    // keeps its permissions.
    if (!created) return true;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 ec);
    if (ec) log_warning("Cannot limit the data folder " + folder.string() + " to its owner: " + ec.message());
    return true;
}

}  // namespace engine
