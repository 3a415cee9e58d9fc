#pragma once

#include <QPixmap>
#include <array>

#include "core/tree_sign.h"

namespace lindenmere::content {

// The densities the sign pictures were drawn for: the list size, and twice that size for screens
// with two device pixels to the pixel.
enum class Density { Standard, Double };

// The drawing to use on a screen with this many device pixels to the pixel. The list size
// enlarged to a high-density screen blurs the lettering and the fine lines of a picture; a ratio
// between one and two gets the double drawing too: scaled down it stays sharper than the small
// one scaled up.
Density DensityFor(qreal devicePixelRatio);

// The sign pictures, each decoded the first time it is asked for at a density and kept from then
// on. Either drawing takes the list size on screen.
class SignPictures {
  public:
    const QPixmap& picture(TreeSign sign, Density density);
    // By its number in the picture list (1 to 13); a null pixmap for any other number.
    const QPixmap& picture(int pictureNumber, Density density);

  private:
    std::array<std::array<QPixmap, kSignCount>, 2> pictures_;  // by density, then number
    QPixmap none_;
};

}  // namespace lindenmere::content
