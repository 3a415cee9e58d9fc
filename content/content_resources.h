#pragma once

#include <QString>

namespace lindenmere::content {

// Resource path of a sign picture, by its number in the picture list (1 to 13).
QString SignPicturePath(int pictureNumber);

// Resource path of the program icon drawn at `size` pixels (16, 32, 48 or 256).
QString IconPath(int size);

}  // namespace lindenmere::content
