#pragma once

// Settings rows of the settings-and-support subsystem (see appearance_fields.h). The
// technician directory is decoded and encoded by that subsystem's codec, installed as hooks.
#define KORVANTA_SUPPORT_SETTINGS(X)                                                                             \
    X(QVariantList, technicianDirectory, TechnicianDirectory, QVariantList(), "technicianDirectoryJson",         \
      TechnicianDirectoryCodec)
