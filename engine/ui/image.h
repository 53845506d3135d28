#pragma once
// A coloured picture on its object's rect. A filled image shows only fill_amount of it (a
// progress bar); the amount is clamped to 0..1 on every write.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { simple, filled };
enum class FillMethod { horizontal, vertical, radial_90, radial_180, radial_360 };

class Image : public Graphic {
public:
    UiField<std::string> picture{*this, {}};                     // texture name; empty draws the plain colour
    UiField<ImageType>   type{*this, ImageType::simple};
    UiField<FillMethod>  fill_method{*this, FillMethod::horizontal};
    UiField<int>         fill_origin{*this, 0};                  // which edge or corner the fill starts from

    float fill_amount() const { return fill_amount_; }
    // Clamped to 0..1; a value that is not a number is refused with an error.
    void  set_fill_amount(float amount);

private:
    float fill_amount_ = 1;
};

}  // namespace engine
