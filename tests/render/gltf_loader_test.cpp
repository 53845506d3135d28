// glTF loading: a small embedded file loads; missing, broken and out-of-range files give errors.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/render/gltf_loader.h"

using namespace engine;

namespace {
// Turns each three bytes into four characters of six bits, with '=' in place of characters that
// have no input byte. The single byte 0x4D gives n = 0x4D0000, then indices 19 and 16, so "TQ==".
std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The first byte takes the top 8 of 24 bits; missing second and third bytes leave zeros,
        // which the padding below accounts for.
        unsigned n = bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[n & 63] : '=';
    }
    return out;
}

// One triangle: three float positions, then three 16-bit indices (the last index given).
std::string triangle_gltf(std::uint16_t last_index) {
    // Nine floats take 36 bytes and three indices 6: the 42 bytes, the offset 36 and the "max" of
    // [1,2,3] in the JSON below all follow from these arrays and must change with them.
    const float         positions[9] = {0, 0, 0, 1, 0, 0, 0, 2, 3};
    const std::uint16_t indices[3]   = {0, 1, last_index};
    std::vector<unsigned char> bytes(sizeof positions + sizeof indices);
    std::memcpy(bytes.data(), positions, sizeof positions);
    // Both arrays are copied in the machine's own byte order, which is what glTF expects on a
    // little-endian machine.
    std::memcpy(bytes.data() + sizeof positions, indices, sizeof indices);
    return R"({"asset":{"version":"2.0"},
      "buffers":[{"byteLength":42,"uri":"data:application/octet-stream;base64,)" + base64(bytes) + R"("}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,2,3]},
                   {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],
      "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}]})";
}

// Gives each test a folder for its model files and removes it with all its contents afterwards.
class GltfTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    GltfTest() : dir_(std::filesystem::temp_directory_path() / ("streetline-gltf-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~GltfTest() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the path is returned.
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    std::filesystem::path dir_;
};
}  // namespace

TEST_F(GltfTest, LoadsTheTrianglesWithBoundsAndNormals) {
    MeshLoad load = load_gltf(write("tri.gltf", triangle_gltf(2)));
    ASSERT_TRUE(load) << load.error;
    // The file gives its mesh no name, so the name comes from the file name without its extension.
    EXPECT_EQ(load.mesh->name, "tri");
    EXPECT_EQ(load.mesh->triangle_count(), 1u);
    EXPECT_FLOAT_EQ(load.mesh->bounds().max.y, 2);
    EXPECT_FLOAT_EQ(load.mesh->bounds().max.z, 3);
    EXPECT_NEAR(glm::length(load.mesh->vertices[0].normal), 1, 1e-5);  // computed, none in the file
}

// Each failure must come back as a false result with a message, not as an exception or a
// half-built mesh.
TEST_F(GltfTest, BadFilesGiveAnErrorAndNoMesh) {
    struct Case {
        const char* what;
        std::filesystem::path path;
    };
    // The files are written while this array is built, before the first load. The far.gltf case is
    // well-formed apart from index 900, where only vertices 0 to 2 exist.
    const Case cases[] = {
        {"missing file", dir_ / "nothing.gltf"},
        {"a folder", dir_},
        {"not JSON", write("junk.gltf", "this is not a model")},
        {"index past the vertices", write("far.gltf", triangle_gltf(900))},
        {"no meshes", write("empty.gltf", R"({"asset":{"version":"2.0"}})")},
        {"binary garbage", write("junk.glb", "glTF\x02\x00\x00\x00garbage")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MeshLoad load = load_gltf(c.path);
        EXPECT_FALSE(load);
        EXPECT_FALSE(load.error.empty());
    }
    // The message must name the file, so that a log line is enough to find it.
    EXPECT_NE(load_gltf(dir_ / "nothing.gltf").error.find("nothing.gltf"), std::string::npos);
}
