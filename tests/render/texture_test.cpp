// Generated textures and PNG loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <stb/stb_image_write.h>

#include "engine/render/texture.h"

using namespace engine;

TEST(TextureTest, GeneratedTexturesHoldTheirPixels) {
    const Vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // Pixel (2, 0) is in cell (1, 0), an odd sum, so it is blue; (2, 2) is in cell (1, 1), an even
    // sum, so it is red again.
    auto checker = Texture::checker("check", 8, 4, red, blue);  // 2-pixel cells
    EXPECT_EQ(checker->pixel(0, 0), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(checker->pixel(2, 0), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(checker->pixel(2, 2), (Rgba8{255, 0, 0, 255}));

    // Three rows run from white to black; the middle one is 0.5 * 255 = 127.5, rounded up to 128.
    auto gradient = Texture::gradient("sky", 2, 3, {1, 1, 1, 1}, {0, 0, 0, 1});
    EXPECT_EQ(gradient->pixel(1, 0).r, 255);
    EXPECT_EQ(gradient->pixel(1, 1).r, 128);
    EXPECT_EQ(gradient->pixel(1, 2).r, 0);

    auto solid = Texture::solid("grey", {0.5f, 0.5f, 2.0f, -1.0f}, 0);  // size and colour clamped
    EXPECT_EQ(solid->width, 1);
    // Coordinates outside the image are accepted, and here they reach the only pixel there is.
    EXPECT_EQ(solid->pixel(5, -5), (Rgba8{128, 128, 255, 0}));
    // Equal numbers must give equal noise, whatever the texture is called.
    EXPECT_EQ(Texture::noise("n", 16, 3)->pixels, Texture::noise("m", 16, 3)->pixels);
}

TEST(TextureTest, PngLoadsItsPixelsOrReportsWhyNot) {
    const auto dir = std::filesystem::temp_directory_path() / ("streetline-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Two RGB pixels in one row, so the row stride passed to the writer is 2 * 3 = 6 bytes.
    const unsigned char rgb[2 * 1 * 3] = {10, 20, 30, 200, 100, 50};
    ASSERT_NE(stbi_write_png((dir / "two.png").c_str(), 2, 1, 3, rgb, 2 * 3), 0);
    std::ofstream(dir / "junk.png") << "not a picture";

    TextureLoad load = Texture::load_png(dir / "two.png");
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.texture->name, "two");
    EXPECT_EQ(load.texture->width, 2);
    // The file has no alpha channel, so the loader must fill in 255.
    EXPECT_EQ(load.texture->pixel(1, 0), (Rgba8{200, 100, 50, 255}));

    // A missing file and an undecodable one must both fail with the file's name in the message.
    for (const char* bad : {"missing.png", "junk.png"}) {
        TextureLoad failed = Texture::load_png(dir / bad);
        EXPECT_FALSE(failed) << bad;
        EXPECT_NE(failed.error.find(bad), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}
