/*
 * Reports a programming error with its source position, then either stops the program or logs the
 * error and returns, depending on the build and the engine's config.
 */
#include "engine/core/programming_error.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

std::string located(std::string_view message, const std::source_location& where) {
    return std::string(message) + " (" + where.file_name() + ":" + std::to_string(where.line()) + ")";
}

}  // namespace

void programming_error(std::string_view message, std::source_location where) {
    const std::string text   = "Programming error: " + located(message, where);
    // Null when there is no current engine; the config is then not consulted and the build alone
    // decides.
    Engine*           engine = Engine::current_or_null();
    if (kDebugBuild || (engine && engine->config().fatal_programming_errors)) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        std::abort();
    }
    log_error(text);
}

}  // namespace engine
