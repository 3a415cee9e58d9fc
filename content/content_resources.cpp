#include "content/content_resources.h"

#include <QImageReader>
#include <algorithm>
#include <iterator>

#include "core/sign_profile.h"

// The resources live in a static library; nothing would pull them into the program unless they
// are registered explicitly, and registering them on first use keeps start-up untouched. The
// icon's resource file is written by CMake from the list of its sizes.
static void RegisterContentResources() {
    Q_INIT_RESOURCE(content);
    Q_INIT_RESOURCE(program_icon);
}

namespace lindenmere::content {
namespace {

void EnsureRegistered() {
    static const bool registered = (RegisterContentResources(), true);
    (void)registered;
}

}  // namespace

QString SignPicturePath(int pictureNumber, int scale) {
    EnsureRegistered();
    if (scale == 1) {
        return QStringLiteral(":/signs/%1.jpg").arg(pictureNumber);
    }
    // Named the way Qt names high-density variants of a picture.
    return QStringLiteral(":/signs/%1@%2x.jpg").arg(pictureNumber).arg(scale);
}

QImage ReadSignPicture(int pictureNumber, int scale) {
    QImage picture = ReadPicture(SignPicturePath(pictureNumber, scale), "JPEG");
    picture.setDevicePixelRatio(scale);
    return picture;
}

QString SignPictureDescription(int pictureNumber) {
    // In the order of the picture list; each drawing is described as draw_sign_pictures.py
    // draws it.
    static const char* const kDrawings[] = {
        "An alder with its narrow, egg-shaped crown, woody cones and catkins",
        "An ash whose branches sweep upwards into sprays of leaflets and hanging bunches of keys",
        "Two slender white birch stems with dark bands, fine hanging twigs and small leaves",
        "A hawthorn with a short, crooked trunk and a broad, flat crown in white May blossom, "
        "with a few red haws",
        "A hazel growing as a clump of straight stems, hung with yellow catkins, with cobnuts at "
        "its foot",
        "A sprig of holly: two spiny leaves crossing behind a bunch of red berries",
        "Ivy climbing a stone wall, with rootlets, alternate leaves and a head of berries",
        "An oak with a stout trunk under a wide, rounded crown, with acorns in the grass",
        "A reed with long blade-shaped leaves and a nodding seed plume, standing in still water",
        "A rowan with a light, open crown of feathery leaves hung with bright red berries",
        "A vine: a woody cane with a leaf, a curling tendril and a bunch of grapes",
        "A willow by a shallow pool, its long strands of narrow leaves trailing almost to the "
        "ground",
        "An elder, a bushy shrub of many stems crowned with flat plates of tiny cream flowers",
    };
    if (pictureNumber < 1 || pictureNumber > static_cast<int>(std::size(kDrawings))) {
        return {};
    }
    const auto at = static_cast<std::size_t>(pictureNumber - 1);
    // The stone beside each tree is cut with the ogham letter of the sign the picture stands for.
    const auto sign = std::find_if(kAllSigns.begin(), kAllSigns.end(), [pictureNumber](TreeSign s) {
        return PictureNumber(s) == pictureNumber;
    });
    if (sign == kAllSigns.end()) {
        return {};
    }
    const std::string_view letter = ProfileOf(*sign).oghamTerm;
    return QStringLiteral("%1, beside a standing stone cut with the ogham letter %2.")
        .arg(QLatin1String(kDrawings[at]),
             QString::fromUtf8(letter.data(), static_cast<qsizetype>(letter.size())));
}

QString IconPath(int size) {
    EnsureRegistered();
    return QStringLiteral(":/icon/%1.png").arg(size);
}

QImage ReadPicture(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace lindenmere::content
