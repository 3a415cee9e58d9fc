#pragma once

#include <QImage>
#include <QString>

namespace lindenmere::content {

// Resource path of a sign picture, by its number in the picture list (1 to 13).
QString SignPicturePath(int pictureNumber);

// Resource path of the program icon drawn at `size` pixels (16, 32, 48 or 256).
QString IconPath(int size);

// Decodes one of the built-in pictures, whose format is known. Left to itself the image reader
// loads and asks every image plugin of the system whether it knows the format better.
QImage ReadPicture(const QString& path, const char* format);

}  // namespace lindenmere::content
