#include "assets/assets.h"

#include <QtCore/QByteArray>
#include <QtCore/QResource>
#include <QtGui/QFontDatabase>

#include <array>
#include <mutex>

namespace {

struct BundledFace
{
    const char* file;
    bool atStartup;
    bool registered = false;
};

// Regular and bold are what the splash draws (its title's black weight is drawn bold).
std::array<BundledFace, 4>& bundledFaces()
{
    static std::array<BundledFace, 4> faces{{
        {":/fonts/IBMPlexSansArabic_400Regular.ttf", true},
        {":/fonts/IBMPlexSansArabic_500Medium.ttf", false},
        {":/fonts/IBMPlexSansArabic_600SemiBold.ttf", false},
        {":/fonts/IBMPlexSansArabic_700Bold.ttf", true},
    }};
    return faces;
}

// A face's file as the font database keeps it. Registered by its resource path, the database
// read the file into memory and every font engine opened on it read its own copy again; the
// faces hardly compress and are stored as they are, so the data is the binary's own bytes.
QByteArray faceData(const char* file)
{
    const QResource resource(QString::fromLatin1(file));
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()));
}

// The printing's raster texts may ask from a worker thread while the window asks for the rest.
bool registerFaces(bool startupOnly)
{
    static std::mutex guard;
    const std::lock_guard lock(guard);
    bool all = true;
    for (BundledFace& face : bundledFaces()) {
        if (face.registered || (startupOnly && !face.atStartup))
            continue;
        face.registered = QFontDatabase::addApplicationFontFromData(faceData(face.file)) >= 0;
        all = all && face.registered;
    }
    return all;
}

} // namespace

namespace Assets {

bool registerStartupFonts()
{
    return registerFaces(true);
}

bool registerFonts()
{
    return registerFaces(false);
}

} // namespace Assets
