#pragma once
// The input of the stored-value fuzz targets: records of a key the game reads, an SQLite type and
// a value, written into a fresh store file as the game's store keeps it.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzzing {

// Reads the input as records (key byte, type byte, then 8 bytes of number or a length byte and
// text; a length of 255 is 64 KiB of text) and writes them into `file`, which must not exist.
void write_store(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
