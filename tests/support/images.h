#pragma once

#include <QImage>
#include <QtGlobal>

#include "content/content_resources.h"

namespace lindenmere::testing {

// The program's icon at one of its drawn sizes, in the format windows paint in.
inline QImage ProgramIconImage(int size) {
    return QImage(content::IconPath(size)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The mean difference of two pictures per colour channel (0 to 255); the full 255 when their
// sizes differ or one is missing, so that no comparison passes by accident.
inline double MeanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) {
        return 255;
    }
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            sum += qAbs(qRed(p[column]) - qRed(q[column])) +
                   qAbs(qGreen(p[column]) - qGreen(q[column])) +
                   qAbs(qBlue(p[column]) - qBlue(q[column]));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

}  // namespace lindenmere::testing
