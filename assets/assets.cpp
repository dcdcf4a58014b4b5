#include "assets/assets.h"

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

// The printing's raster texts may ask from a worker thread while the window asks for the rest.
bool registerFaces(bool startupOnly)
{
    static std::mutex guard;
    const std::lock_guard lock(guard);
    bool all = true;
    for (BundledFace& face : bundledFaces()) {
        if (face.registered || (startupOnly && !face.atStartup))
            continue;
        face.registered = QFontDatabase::addApplicationFont(QString::fromLatin1(face.file)) >= 0;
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
