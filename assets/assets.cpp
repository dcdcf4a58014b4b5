#include "assets/assets.h"

#include <QtGui/QFontDatabase>

namespace Assets {

bool registerFonts()
{
    static const char* const kFiles[] = {
        ":/fonts/IBMPlexSansArabic_400Regular.ttf",
        ":/fonts/IBMPlexSansArabic_500Medium.ttf",
        ":/fonts/IBMPlexSansArabic_600SemiBold.ttf",
        ":/fonts/IBMPlexSansArabic_700Bold.ttf",
    };
    bool all = true;
    for (const char* file : kFiles) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            all = false;
    }
    return all;
}

} // namespace Assets
