#pragma once

// The controller's observable fields, declared once. Each row is
//   X(type, name, Name, initial value)
// and becomes a Q_PROPERTY `name` with the getter `name()`, the setter `setName()` (which
// compares, stores and emits) and the signal `nameChanged()`. Settings-backed fields bear the
// name of their settings key. Types with commas go through an alias (see workshop_types.h).

// Fields that operations set (settings, status of the background services). QML reads them;
// C++ writes them, so a value shown is always one that an operation decided.
#define KORVANTA_OBSERVED_FIELDS(X)                                                              \
    /* Workshop identity and online store */                                                     \
    X(QString, workshopName, WorkshopName, QStringLiteral("كورفانتا"))                            \
    X(QString, workshopPhone, WorkshopPhone, QString())                                          \
    X(QString, workshopAddress, WorkshopAddress, QString())                                      \
    X(QString, workshopStoreSlug, WorkshopStoreSlug, QString())                                  \
    X(QString, onlineStoreName, OnlineStoreName, QString())                                      \
    X(bool, onlineStoreSlugLocked, OnlineStoreSlugLocked, false)                                 \
    X(QVariantList, onlineStoreCategories, OnlineStoreCategories, QVariantList())                \
    X(QVariantList, onlineStoreProducts, OnlineStoreProducts, QVariantList())                    \
    X(QVariantList, onlineStoreBanners, OnlineStoreBanners, QVariantList())                      \
    X(QString, workshopLogoPath, WorkshopLogoPath, QString())                                    \
    /* Start-up prompts and counters */                                                          \
    X(qint64, privacyPolicyAcceptedAtMs, PrivacyPolicyAcceptedAtMs, 0)                           \
    X(qint64, startupHintShownAtMs, StartupHintShownAtMs, 0)                                     \
    X(qint64, officialPagePromptShownAtMs, OfficialPagePromptShownAtMs, 0)                       \
    X(qint64, appLaunchCount, AppLaunchCount, 0)                                                 \
    X(qint64, appRatingPromptShownAtMs, AppRatingPromptShownAtMs, 0)                             \
    X(QString, appRatingPromptStatus, AppRatingPromptStatus, QString())                          \
    /* Region and currency */                                                                    \
    X(QString, currencyCode, CurrencyCode, QStringLiteral("USD"))                                \
    X(QString, currencyLocale, CurrencyLocale, QStringLiteral("en_US"))                          \
    X(QString, defaultDialCode, DefaultDialCode, QStringLiteral("1"))                            \
    X(QString, countryCode, CountryCode, QStringLiteral("US"))                                   \
    X(bool, manualCurrencyEnabled, ManualCurrencyEnabled, false)                                 \
    X(QString, manualCurrencyCode, ManualCurrencyCode, QString())                                \
    /* Appearance and language */                                                                \
    X(QString, appLanguage, AppLanguage, QStringLiteral("ar"))                                   \
    X(QString, numberDateFormatPreference, NumberDateFormatPreference, QStringLiteral("auto"))   \
    X(QString, themePreference, ThemePreference, QStringLiteral("system"))                       \
    X(qint64, appPrimaryColorValue, AppPrimaryColorValue, 0xFF10B981LL)                          \
    X(qint64, documentReceiptPrimaryColorValue, DocumentReceiptPrimaryColorValue, 0xFF10B981LL)  \
    X(qint64, trackingPagePrimaryColorValue, TrackingPagePrimaryColorValue, 0xFF059669LL)        \
    X(qint64, onlineStorePrimaryColorValue, OnlineStorePrimaryColorValue, 0xFF0F766ELL)          \
    X(qint64, onlineStoreAccentColorValue, OnlineStoreAccentColorValue, 0xFFF59E0BLL)            \
    /* Home screen */                                                                            \
    X(QStringList, dashboardQuickActionOrder, DashboardQuickActionOrder, QStringList())          \
    X(bool, homeProfitHidden, HomeProfitHidden, false)                                           \
    X(bool, tivranoSectionEnabledRemote, TivranoSectionEnabledRemote, true)                      \
    /* Printers and receipts */                                                                  \
    X(QString, selectedPrinterMac, SelectedPrinterMac, QString())                                \
    X(QString, selectedDesktopPrinterUrl, SelectedDesktopPrinterUrl, QString())                  \
    X(QString, selectedDesktopPrinterName, SelectedDesktopPrinterName, QString())                \
    X(bool, secondaryPrinterEnabled, SecondaryPrinterEnabled, false)                             \
    X(QString, secondaryPrinterRole, SecondaryPrinterRole, QStringLiteral("labels"))             \
    X(QString, secondarySelectedPrinterMac, SecondarySelectedPrinterMac, QString())              \
    X(QString, secondarySelectedDesktopPrinterUrl, SecondarySelectedDesktopPrinterUrl, QString()) \
    X(QString, secondarySelectedDesktopPrinterName, SecondarySelectedDesktopPrinterName, QString()) \
    X(QString, desktopBarcodeScannerMode, DesktopBarcodeScannerMode, QStringLiteral("usb_hid"))  \
    X(QString, desktopBarcodeScannerName, DesktopBarcodeScannerName, QString())                  \
    X(bool, desktopBarcodeScannerAutoFocus, DesktopBarcodeScannerAutoFocus, true)                \
    X(QString, desktopBarcodeScannerLastTestCode, DesktopBarcodeScannerLastTestCode, QString())  \
    X(qint64, desktopBarcodeScannerLastTestAtMs, DesktopBarcodeScannerLastTestAtMs, 0)           \
    X(int, printerPaperWidthMm, PrinterPaperWidthMm, 58)                                         \
    X(QString, printerLabelSizeId, PrinterLabelSizeId, QStringLiteral("auto_38"))                \
    X(int, secondaryPrinterPaperWidthMm, SecondaryPrinterPaperWidthMm, 58)                       \
    X(QString, secondaryPrinterLabelSizeId, SecondaryPrinterLabelSizeId, QStringLiteral("auto_38")) \
    X(QString, printReceiptNote, PrintReceiptNote, QString())                                    \
    X(bool, printPreviewBeforePrint, PrintPreviewBeforePrint, true)                              \
    /* Cloud sync, analysis, WhatsApp and reminders (settings-backed) */                         \
    X(bool, autoCloudSync, AutoCloudSync, true)                                                  \
    X(bool, togetherAiEnabled, TogetherAiEnabled, false)                                         \
    X(bool, whatsappNotificationsEnabled, WhatsappNotificationsEnabled, false)                   \
    X(QString, whatsappCountryCode, WhatsappCountryCode, QString())                              \
    X(QString, whatsappLinkedPhone, WhatsappLinkedPhone, QString())                              \
    X(QString, whatsappConnectionStatus, WhatsappConnectionStatus, QString())                    \
    X(QVariantMap, whatsappMessageTemplates, WhatsappMessageTemplates, QVariantMap())            \
    X(bool, whatsappDeviceFollowUpEnabled, WhatsappDeviceFollowUpEnabled, false)                 \
    X(int, whatsappDeviceFollowUpDelayDays, WhatsappDeviceFollowUpDelayDays, 7)                  \
    X(QStringList, whatsappDeviceFollowUpSentTickets, WhatsappDeviceFollowUpSentTickets, QStringList()) \
    X(bool, debtMonthlyRemindersEnabled, DebtMonthlyRemindersEnabled, false)                     \
    X(QString, debtReminderLastMonthKey, DebtReminderLastMonthKey, QString())                    \
    X(bool, installmentMonthlyRemindersEnabled, InstallmentMonthlyRemindersEnabled, false)       \
    X(QString, installmentReminderLastMonthKey, InstallmentReminderLastMonthKey, QString())      \
    X(qint64, lastCloudSyncAt, LastCloudSyncAt, 0)                                               \
    X(QString, lastCloudSyncStatus, LastCloudSyncStatus, QString())                              \
    X(qint64, localDataVersionMs, LocalDataVersionMs, 0)                                         \
    X(QVariantList, technicianDirectory, TechnicianDirectory, QVariantList())                    \
    /* Install id */                                                                             \
    X(QString, installId, InstallId, QString())                                                  \
    /* Busy flags and start-up */                                                                \
    X(bool, isBusy, IsBusy, false)                                                               \
    X(bool, isBootstrapped, IsBootstrapped, false)                                               \
    /* Printer discovery */                                                                      \
    X(QVariantList, bluetoothPrinters, BluetoothPrinters, QVariantList())                        \
    X(QVariantList, desktopPrinters, DesktopPrinters, QVariantList())                            \
    X(bool, isScanningPrinters, IsScanningPrinters, false)                                       \
    X(bool, isScanningDesktopPrinters, IsScanningDesktopPrinters, false)                         \
    /* Cloud session */                                                                          \
    X(bool, isCloudBusy, IsCloudBusy, false)                                                     \
    X(bool, isCloudSignedIn, IsCloudSignedIn, false)                                             \
    X(QString, cloudAccountEmail, CloudAccountEmail, QString())                                  \
    X(QString, lastBackupFilePath, LastBackupFilePath, QString())                                \
    /* WhatsApp sending service */                                                               \
    X(QString, whatsappPairingCode, WhatsappPairingCode, QString())                              \
    X(QString, whatsappLastError, WhatsappLastError, QString())                                  \
    X(bool, isWhatsappBusy, IsWhatsappBusy, false)                                               \
    X(int, whatsappMessagesSentToday, WhatsappMessagesSentToday, 0)                              \
    X(int, whatsappDailyMessageLimit, WhatsappDailyMessageLimit, 0)                              \
    X(int, whatsappQueuedMessagesCount, WhatsappQueuedMessagesCount, 0)                          \
    X(int, whatsappSendingMessagesCount, WhatsappSendingMessagesCount, 0)                        \
    X(qint64, whatsappNextQueuedMessageAtMs, WhatsappNextQueuedMessageAtMs, 0)                   \
    X(int, whatsappFailedMessagesCount, WhatsappFailedMessagesCount, 0)                          \
    X(int, whatsappRiskScore, WhatsappRiskScore, 0)                                              \
    X(qint64, whatsappPausedUntilMs, WhatsappPausedUntilMs, 0)                                   \
    X(QString, whatsappPauseReason, WhatsappPauseReason, QString())                              \
    X(qint64, whatsappConnectedAtMs, WhatsappConnectedAtMs, 0)                                   \
    X(int, whatsappMinimumDelaySeconds, WhatsappMinimumDelaySeconds, 0)                          \
    X(int, whatsappMaximumDelaySeconds, WhatsappMaximumDelaySeconds, 0)                          \
    X(int, whatsappWarmupHours, WhatsappWarmupHours, 0)                                          \
    X(bool, whatsappLinksBlocked, WhatsappLinksBlocked, true)                                    \
    X(bool, isSendingDebtReminders, IsSendingDebtReminders, false)                               \
    X(QString, debtReminderProgressText, DebtReminderProgressText, QString())                    \
    X(bool, isSendingInstallmentReminders, IsSendingInstallmentReminders, false)                 \
    X(QString, installmentReminderProgressText, InstallmentReminderProgressText, QString())      \
    /* Workflow analysis */                                                                      \
    X(bool, isWorkflowOrchestratorRunning, IsWorkflowOrchestratorRunning, false)                 \
    X(QString, workflowOrchestratorError, WorkflowOrchestratorError, QString())                  \
    X(qint64, workflowOrchestratorGeneratedAtMs, WorkflowOrchestratorGeneratedAtMs, 0)           \
    X(QVariant, workflowOrchestratorResult, WorkflowOrchestratorResult, QVariant())              \
    /* Desktop update */                                                                         \
    X(bool, isCheckingDesktopUpdate, IsCheckingDesktopUpdate, false)                             \
    X(bool, isDownloadingDesktopUpdate, IsDownloadingDesktopUpdate, false)                       \
    X(double, desktopUpdateDownloadProgress, DesktopUpdateDownloadProgress, 0.0)                 \
    X(qint64, desktopUpdateDownloadedBytes, DesktopUpdateDownloadedBytes, 0)                     \
    X(qint64, desktopUpdateTotalBytes, DesktopUpdateTotalBytes, 0)                               \
    X(QString, desktopUpdateStatus, DesktopUpdateStatus, QString())                              \
    X(QVariant, desktopUpdateInfo, DesktopUpdateInfo, QVariant())                                \
    /* Cached remote reads */                                                                    \
    X(QVariant, roadmapContent, RoadmapContent, QVariant())                                      \
    X(bool, roadmapLoadedFromServer, RoadmapLoadedFromServer, false)                             \
    X(bool, isLoadingTivranoQuotes, IsLoadingTivranoQuotes, false)                               \
    X(QString, tivranoQuotesError, TivranoQuotesError, QString())                                \
    X(QVariantList, tivranoQuotes, TivranoQuotes, QVariantList())                                \
    X(qint64, tivranoQuotesUpdatedAtMs, TivranoQuotesUpdatedAtMs, 0)                             \
    X(QVariantList, onlineStoreOrders, OnlineStoreOrders, QVariantList())                        \
    X(bool, isLoadingOnlineStoreOrders, IsLoadingOnlineStoreOrders, false)

// Page state kept in the controller so that it survives page rebuilds and the home canvas
// can set it: QML may write these directly.
#define KORVANTA_PAGE_STATE_FIELDS(X)                                                            \
    X(int, shellIndex, ShellIndex, 0)                                                            \
    X(QString, deviceSearchQuery, DeviceSearchQuery, QString())                                  \
    X(QString, warrantySearchQuery, WarrantySearchQuery, QString())                              \
    X(QString, customerSearchQuery, CustomerSearchQuery, QString())                              \
    X(QString, productLocationSearchQuery, ProductLocationSearchQuery, QString())                \
    X(QString, inventorySearchQuery, InventorySearchQuery, QString())                            \
    X(bool, inventoryLowStockOnly, InventoryLowStockOnly, false)                                 \
    X(QString, retailProductSearchQuery, RetailProductSearchQuery, QString())                    \
    X(bool, retailLowStockOnly, RetailLowStockOnly, false)                                       \
    X(QString, expenseSearchQuery, ExpenseSearchQuery, QString())                                \
    X(qint64, expenseCategoryFilter, ExpenseCategoryFilter, 0)                                   \
    X(int, deviceStatusFilter, DeviceStatusFilter, -1)                                           \
    X(WorkshopController::DateFilter, deviceDateFilter, DeviceDateFilter, WorkshopController::DateFilter::Month) \
    X(WorkshopController::DeviceSpecialFilter, deviceSpecialFilter, DeviceSpecialFilter, WorkshopController::DeviceSpecialFilter::None) \
    X(WorkshopController::WarrantyFilter, warrantyFilter, WarrantyFilter, WorkshopController::WarrantyFilter::All)

// Plain fields: state that notifies nobody (guards, counters, caches, the backend
// configuration). Rows are X(type, name, initial); they become public members of
// WorkshopController::Plain.
#define KORVANTA_PLAIN_FIELDS(X)                                                                 \
    X(qint64, ticketSequence, 0)                                                                 \
    X(qint64, collectionReceiptSequence, 0)                                                      \
    X(qint64, retailSaleReceiptSequence, 0)                                                      \
    X(qint64, inventorySaleReceiptSequence, 0)                                                   \
    X(QString, trackingApiUrl, QString())                                                        \
    X(QString, trackingApiToken, QString())                                                      \
    X(bool, aiEnvConfigLoaded, false)                                                            \
    X(bool, isAppInForeground, true)                                                             \
    X(bool, isEnsuringStockCodes, false)                                                         \
    X(bool, trackingInitialSyncDone, false)                                                      \
    X(bool, trackingAuthWarningShown, false)                                                     \
    X(bool, officialPagePromptPending, false)                                                    \
    X(bool, officialPagePromptShowing, false)                                                    \
    X(QString, connectedPrinterMac, QString())                                                   \
    X(bool, printRoleScopeActive, false)                                                         \
    X(bool, printJobUsesSecondaryPrinter, false)                                                 \
    X(std::optional<int>, printPaperWidthOverrideMm, std::nullopt)                               \
    X(std::optional<QString>, printLabelSizeOverrideId, std::nullopt)                            \
    X(QString, cloudSessionToken, QString())                                                     \
    X(QString, cloudAuthProvider, QStringLiteral("google"))                                      \
    X(QString, cloudAppleUserIdentifier, QString())                                              \
    X(qint64, cloudWorkshopId, 0)                                                                \
    X(qint64, cloudServerRevision, 0)                                                            \
    X(qint64, cloudPendingRevision, 0)                                                           \
    X(int, cloudSyncFailureCount, 0)                                                             \
    X(qint64, cloudSyncBackoffUntilMs, 0)                                                        \
    X(bool, isCloudRealtimeLoopRunning, false)                                                   \
    X(bool, cloudHeartbeatStopRequested, false)                                                  \
    X(bool, cloudRealtimeDrainScheduled, false)                                                  \
    X(bool, debtReminderCancelRequested, false)                                                  \
    X(bool, installmentReminderCancelRequested, false)                                           \
    X(bool, desktopUpdateNotified, false)                                                        \
    X(qint64, roadmapFetchedAtMs, 0)                                                             \
    X(QVariant, roadmapCache, QVariant())                                                        \
    X(qint64, publicAppConfigFetchedAtMs, 0)                                                     \
    X(QVariantMap, publicAppConfigCache, QVariantMap())                                          \
    X(qint64, tivranoQuotesFetchedAtMs, 0)                                                       \
    X(QVariantMap, compatibilityResultCache, QVariantMap())                                      \
    X(QVariantMap, compatibilityCacheTimes, QVariantMap())

// One observable list per table, in the order of a full reload. Rows are
//   X(record type, list name, table, reader call on AppDatabase)
// and become the C++ getter `name()` (the records), the QML property `name` (a list model
// over them) and the reload step of that table.
#define KORVANTA_TABLE_LISTS(X)                                                                  \
    X(DeviceModel, devices, "devices", getDevices())                                             \
    X(CustomerModel, customers, "customers", getCustomers())                                     \
    X(DevicePaymentModel, devicePayments, "device_payments", getDevicePayments())                \
    X(ProductLocationModel, productLocations, "product_locations", getProductLocations())        \
    X(InventoryItemModel, inventoryItems, "inventory_items", getInventoryItems())                \
    X(InventoryPurchaseModel, inventoryPurchases, "inventory_purchases", getInventoryPurchases()) \
    X(InventorySaleModel, inventorySales, "inventory_sales", getInventorySales())                \
    X(InventorySaleReturnModel, inventorySaleReturns, "inventory_sale_returns", getInventorySaleReturns()) \
    X(InventoryDamageModel, inventoryDamages, "inventory_damages", getInventoryDamages())         \
    X(InventoryAssemblyModel, inventoryAssemblies, "inventory_assemblies", getInventoryAssemblies()) \
    X(RetailProductModel, retailProducts, "retail_products", getRetailProducts())                \
    X(RetailSaleModel, retailSales, "retail_sales", getRetailSales())                            \
    X(RetailSaleItemModel, retailSaleItems, "retail_sale_items", getRetailSaleItems())           \
    X(RetailSaleReturnModel, retailSaleReturns, "retail_sale_returns", getRetailSaleReturns())   \
    X(RetailSaleReturnItemModel, retailSaleReturnItems, "retail_sale_return_items", getRetailSaleReturnItems()) \
    X(RetailSupplierPurchaseModel, retailSupplierPurchases, "retail_supplier_purchases", getRetailSupplierPurchases()) \
    X(InventorySupplierProfile, inventorySupplierDirectory, "supplier_directory", getSupplierDirectory(QStringLiteral("inventory"))) \
    X(InventorySupplierProfile, retailSupplierDirectory, "supplier_directory", getSupplierDirectory(QStringLiteral("retail"))) \
    X(CategoryUsageProfile, inventoryCategoryDirectory, "category_directory", getCategoryDirectory(QStringLiteral("inventory"))) \
    X(CategoryUsageProfile, retailCategoryDirectory, "category_directory", getCategoryDirectory(QStringLiteral("retail"))) \
    X(ExpenseCategoryModel, expenseCategories, "expense_categories", getExpenseCategories())     \
    X(ExpenseModel, expenses, "expenses", getExpenses())                                         \
    X(ExternalDebtModel, externalDebts, "external_debts", getExternalDebts())                    \
    X(ExternalDebtPaymentModel, externalDebtPayments, "external_debt_payments", getExternalDebtPayments()) \
    X(InstallmentPlanModel, installmentPlans, "installment_plans", getInstallmentPlans())        \
    X(InstallmentPaymentModel, installmentPayments, "installment_payments", getInstallmentPayments()) \
    X(RaffleCampaignModel, raffleCampaigns, "raffle_campaigns", getRaffleCampaigns())            \
    X(DiscountCouponModel, discountCoupons, "discount_coupons", getDiscountCoupons())
