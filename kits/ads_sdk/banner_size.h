#pragma once
// A banner's requested size in density-independent units. Anchored adaptive sizes take a width
// (or the screen's full width, resolved when the view is made) and a height of 15.625 % of it
// (320 wide gives 50), kept within 50 to 90.
namespace kits::ads_sdk {

struct BannerSize {
    int  width      = 320;
    int  height     = 50;
    bool is_adaptive = false;
    bool full_width = false;  // adaptive to the screen's width

    static BannerSize standard() { return {320, 50}; }
    static BannerSize medium_rectangle() { return {300, 250}; }
    static BannerSize full_banner() { return {468, 60}; }
    static BannerSize leaderboard() { return {728, 90}; }
    static BannerSize adaptive_full_width() { return {0, 0, true, true}; }
    static BannerSize adaptive(int width);

    // The size on a screen `screen_width` wide (full-width adaptive sizes take that width).
    BannerSize resolved(int screen_width) const;
};

}  // namespace kits::ads_sdk
