#pragma once

// Settings rows of the settings-and-support subsystem (see appearance_fields.h). The
// technician directory is decoded and encoded by the codec its module contributes.
#define KORVANTA_SUPPORT_SETTINGS(X)                                                                             \
    X(QVariantList, technicianDirectory, TechnicianDirectory, QVariantList(), "technicianDirectoryJson",         \
      FeatureListCodec)
