#pragma once

#include <QImage>
#include <QString>

#include "content/icon_sizes.h"  // kIconSizes, from the list in content/CMakeLists.txt

namespace lindenmere::content {

// Resource path of a sign picture, by its number in the picture list (1 to 13). Every picture is
// drawn at the list size, 125 x 129, and again at `scale` 2, twice that size, for screens with
// two device pixels to the pixel.
QString SignPicturePath(int pictureNumber, int scale = 1);

// Decodes a sign picture drawn at `scale` (1 or 2), marked with that device pixel ratio so that it
// takes the list size on screen whichever drawing it is. A null image for any other number.
QImage ReadSignPicture(int pictureNumber, int scale = 1);

// What a sign picture shows, in words, for a person who cannot see it: the tree and the ogham
// letter on the standing stone. Empty for any other number.
QString SignPictureDescription(int pictureNumber);

// Resource path of the program icon drawn at `size` pixels, one of kIconSizes.
QString IconPath(int size);

// Decodes one of the built-in pictures, whose format is known. Left to itself the image reader
// loads and asks every image plugin of the system whether it knows the format better.
QImage ReadPicture(const QString& path, const char* format);

}  // namespace lindenmere::content
