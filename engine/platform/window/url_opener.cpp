/*
 * Builds the callback that opens a link: the scheme check comes first, then the system's open
 * call, and a failure at either step ends in the log.
 */
#include "engine/platform/window/url_opener.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/core/services.h"

namespace engine {

namespace {

bool is_https(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

int sdl_open(const std::string& url) {
    const int result = SDL_OpenURL(url.c_str());
    if (result != 0) log_error(std::string("The system could not open the link: ") + SDL_GetError());
    return result;
}

}  // namespace

std::function<void(const std::string&)> url_opener(std::function<int(const std::string&)> system_open) {
    if (!system_open) system_open = sdl_open;
    return [system_open = std::move(system_open)](const std::string& url) {
        if (!is_https(url)) {
            log_error("Refused to open '" + url + "' in the browser: only https links are opened");
            return;
        }
        if (system_open(url) != 0) log_error("Opening '" + url + "' in the browser failed");
    };
}

void install_url_opener(Engine& engine) { engine.links().opener = url_opener(); }

}  // namespace engine
