#pragma once

// Settings rows of the workshop's identity (see appearance_fields.h for the row form).

// The name shows in the first frame; the rest waits for the full load.
#define KORVANTA_IDENTITY_FIRST_FRAME_SETTINGS(X)                                                                \
    X(QString, workshopName, WorkshopName, QStringLiteral("كورفانتا"), "workshopName", WorkshopNameCodec)

#define KORVANTA_IDENTITY_SETTINGS(X)                                                                            \
    X(QString, workshopPhone, WorkshopPhone, QString(), "workshopPhone", TextCodec<asStored>)                    \
    X(QString, workshopAddress, WorkshopAddress, QString(), "workshopAddress", TextCodec<asStored>)              \
    X(QString, workshopLogoPath, WorkshopLogoPath, QString(), "workshopLogoPath", LogoPathCodec)
