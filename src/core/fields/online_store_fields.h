#pragma once

// Settings rows of the online store (see appearance_fields.h for the row form). The three
// lists are decoded and encoded by the store's own codec, which its module contributes.
#define KORVANTA_ONLINE_STORE_SETTINGS(X)                                                                        \
    X(QString, workshopStoreSlug, WorkshopStoreSlug, QString(), "workshopStoreSlug",                             \
      TextCodec<normalizeWorkshopStoreSlug>)                                                                     \
    X(QString, onlineStoreName, OnlineStoreName, QString(), "onlineStoreName", TextCodec<trimmed>)               \
    X(bool, onlineStoreSlugLocked, OnlineStoreSlugLocked, false, "onlineStoreSlugLocked", FlagCodec)             \
    X(QVariantList, onlineStoreCategories, OnlineStoreCategories, QVariantList(), "onlineStoreCategoriesJson",   \
      FeatureListCodec)                                                                                          \
    X(QVariantList, onlineStoreProducts, OnlineStoreProducts, QVariantList(), "onlineStoreProductsJson",         \
      FeatureListCodec)                                                                                          \
    X(QVariantList, onlineStoreBanners, OnlineStoreBanners, QVariantList(), "onlineStoreBannersJson",            \
      FeatureListCodec)
