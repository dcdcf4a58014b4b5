#pragma once

#include "data/ticket_records.h"
#include "data/inventory_records.h"
#include "data/receivables_records.h"

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

// The places where the controller's frame hands over to a feature that sits above it
// (tickets, inventory, cloud, WhatsApp, reminders, online store, settings). The feature
// installs its routine from app/; a hook left empty does nothing, so the frame runs on its
// own. Hooks run on the event loop's thread; a hook that fails throws, and the frame treats
// the failure as the calling step says.
struct WorkshopHooks
{
    // --- start-up -------------------------------------------------------------------------
    // The one-time ticket migration, run before the tables are loaded while the splash is up.
    // It changes all or nothing: a failure is shown as "App initialization failed" with its
    // error, the lists load as they are, and the next start runs it again.
    std::function<void()> migrateExistingDataIfNeeded;
    // Sets the backend address and token from the build-time configuration.
    std::function<void()> loadAiEnvConfig;
    // Background fetches started by every settings load; their results arrive later.
    std::function<void()> loadPublicAppConfig;
    std::function<void()> loadRoadmapContent;
    // Deferred start-up: the silent session restore (failures are ignored), the tracking
    // push of every ticket (once per process) and the desktop update check.
    std::function<QCoro::Task<void>()> restoreDriveSessionSilently;
    std::function<QCoro::Task<void>()> syncAllDevicesToTrackingOnce;
    std::function<void(bool showFeedback)> checkForDesktopUpdate;

    // --- cloud sync -----------------------------------------------------------------------
    // Starts or stops the realtime loop for the current foreground state, automatic sync
    // switch and session; with `scheduleOnResume`, also schedules a pass.
    std::function<void(bool scheduleOnResume)> refreshCloudAutoSyncLifecycle;
    // Asks the realtime loop to stop and drops its socket.
    std::function<void()> stopCloudHeartbeat;
    // One sync pass, run when the controller's sync timer fires.
    std::function<void()> runCloudSyncPass;

    // --- reloads and changes --------------------------------------------------------------
    // Gives every spare part and retail product without a stock code one; may reload and
    // bump the data version. Failures are logged by the controller and go no further.
    std::function<void()> ensureStockCodesForExistingItems;
    // The workflow analysis, run when its debounce timer fires.
    std::function<void()> runWorkflowOrchestrator;
    // Pushes every ticket to the public tracking page and the store profile to the backend
    // (both started, never awaited, after the workshop's identity changes).
    std::function<void()> syncAllDevicesToTrackingNow;
    std::function<void(bool showFeedback)> syncWorkshopStoreProfile;

    // --- tickets ----------------------------------------------------------------------------
    // The service receipt and, with the second printer on, the device label (printing).
    std::function<QCoro::Task<void>(const DeviceModel&)> printReceiptAndConfiguredLabel;
    // The single prints of a ticket's details page (printing): the service receipt on the
    // "receipts" printer, the device label on the "labels" printer, and the receipt as a PDF
    // handed to the system's share sheet. Each reports its own outcome to the user; left
    // empty, the buttons say the print is not there yet.
    std::function<QCoro::Task<void>(const DeviceModel&)> printReceipt;
    std::function<QCoro::Task<void>(const DeviceModel&)> printDeviceLabel;
    std::function<QCoro::Task<void>(const DeviceModel&)> shareReceiptPdf;
    // The contact buttons of a ticket: a WhatsApp chat with the customer opened on a text
    // (WhatsApp), a phone call (customers), and the damaged-part form for the ticket, done when
    // the form closes (inventory). Left empty, the buttons say the feature is not there yet.
    std::function<void(const QString& phone, const QString& message)> contactCustomerWhatsApp;
    std::function<void(const QString& phone)> callCustomer;
    std::function<QCoro::Task<void>(const DeviceModel&)> openDeviceDamageForm;
    // Opens the technicians management page (settings); left empty, the button says the page
    // is not there yet.
    std::function<void()> openTechniciansManagementPage;
    // Opens the spare-parts page (inventory).
    std::function<void()> openInventoryPage;
    // The public tracking page of one ticket (cloud): push and removal are started, never
    // awaited, and report nothing; the link is empty when it cannot be built.
    std::function<void(const DeviceModel&)> syncDeviceToTracking;
    std::function<void(const DeviceModel&)> deleteDeviceFromTracking;
    std::function<QString(const QString& ticketId)> buildTrackingPublicUrl;

    // --- WhatsApp sending service ----------------------------------------------------------
    // One request to the vendor's WhatsApp service with its ordered body, bounded to
    // `timeoutMs`; the reply's body, or a throw for a refusal, a time-out or an error code.
    std::function<QCoro::Task<nlohmann::ordered_json>(const nlohmann::ordered_json& body, int timeoutMs)> postWhatsappApi;
    // Asks the service for the link's state once, without telling the user.
    std::function<QCoro::Task<void>()> refreshWhatsappConnectionStatus;
    // Takes the session figures (queue, limits, pauses) of a service reply.
    std::function<void(const nlohmann::ordered_json& reply)> applyWhatsappSession;

    // --- hourly work ----------------------------------------------------------------------
    std::function<void()> runDebtMonthlyReminderCheck;
    std::function<void()> runInstallmentMonthlyReminderCheck;
    std::function<void()> runWhatsappDeviceFollowUps;

    // --- codecs of settings owned by features ---------------------------------------------
    // Each decoder never throws and gives its empty value for blank or invalid text; each
    // encoder gives the stored text of a decoded value. Without a codec the stored text is
    // kept exactly as it is, so a setting nobody can read yet is never rewritten.
    std::function<QVariantList(const QString&)> decodeOnlineStoreCategories;
    std::function<QString(const QVariantList&)> encodeOnlineStoreCategories;
    std::function<QVariantList(const QString&)> decodeOnlineStoreProducts;
    std::function<QString(const QVariantList&)> encodeOnlineStoreProducts;
    std::function<QVariantList(const QString&)> decodeOnlineStoreBanners;
    std::function<QString(const QVariantList&)> encodeOnlineStoreBanners;
    std::function<QVariantList(const QString&)> decodeTechnicianDirectory;
    std::function<QString(const QVariantList&)> encodeTechnicianDirectory;
    std::function<QVariantMap(const QString&)> decodeWhatsappMessageTemplates;
    std::function<QString(const QVariantMap&)> encodeWhatsappMessageTemplates;
    // The label-size preset of a stored text ("auto_38" when none matches).
    std::function<QString(const QString&)> normalizePrinterLabelSize;

    // --- prints of later features ---------------------------------------------------------
    // Starts a location's shelf label on the "labels" printer and returns at once; the print
    // reports its own outcome. Left empty, the label buttons say the print is not there yet.
    std::function<void(const ProductLocationModel&)> printProductLocationLabel;
    // The report texts the customer report and the installment history print (reports;
    // receivables). Left empty, the print says the report is not there yet.
    std::function<QString(const CustomerModel&)> buildCustomerReportMessage;
    std::function<QString(const InstallmentPlanModel&)> buildInstallmentHistoryReportMessage;

    // --- figures of later features ----------------------------------------------------------
    // Getters over the loaded lists that a feature above the shell owns (the profits: reports;
    // the debts: customers and receivables), read by the home screen and the badges after
    // every reload. Left empty, the shell shows a dash rather than a made-up zero.
    std::function<double()> todayProfit;
    std::function<double()> monthProfit;
    std::function<qint64()> debtEntryCount;  // the number of debt entries
    std::function<double()> totalDebtAmount; // the sum of their remaining amounts

    // --- shut-down ------------------------------------------------------------------------
    std::function<void()> closeCloudWebSocket;
    std::function<void()> cancelDesktopDriveCredentialSubscription;
    std::function<void()> closeDesktopDriveClient;
    std::function<void()> disposeScanFeedbackPlayer;
};
