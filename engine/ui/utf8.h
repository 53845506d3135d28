#pragma once
// UTF-8 helpers for texts and text inputs. Malformed bytes decode as U+FFFD, one per byte.
#include <string>
#include <string_view>

namespace engine {

std::u32string decode_utf8(std::string_view text);
std::string    encode_utf8(std::u32string_view text);
std::size_t    code_point_count(std::string_view text);

}  // namespace engine
