/*
 * Picks a drawing density from a device pixel ratio, and SignPictures serves each picture from its
 * cache. A picture is decoded on its first request for that number and density, and a sign is
 * looked up through its picture number.
 */
#include "content/sign_pictures.h"

#include "content/content_resources.h"

namespace lindenmere::content {

Density DensityFor(qreal devicePixelRatio) {
    return devicePixelRatio > 1.0 ? Density::Double : Density::Standard;
}

const QPixmap& SignPictures::picture(TreeSign sign, Density density) {
    return picture(PictureNumber(sign), density);
}

const QPixmap& SignPictures::picture(int pictureNumber, Density density) {
    auto& drawings = pictures_[density == Density::Double ? 1 : 0];
    if (pictureNumber < 1 || pictureNumber > static_cast<int>(drawings.size())) {
        return none_;
    }
    QPixmap& drawing = drawings[static_cast<std::size_t>(pictureNumber - 1)];
    // A failed decode leaves the slot null, so the next call tries the decode again.
    if (drawing.isNull()) {
        drawing =
            QPixmap::fromImage(ReadSignPicture(pictureNumber, density == Density::Double ? 2 : 1));
    }
    return drawing;
}

}  // namespace lindenmere::content
