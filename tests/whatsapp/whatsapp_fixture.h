#pragma once

#include "support/fixed_cloud_session.h"
#include "support/operations_fixture.h"
#include "support/required_part.h"
#include "support/standin_backend.h"
#include "support/scripted_whatsapp_service.h"
#include "whatsapp/messages/whatsapp_templates.h"
#include "whatsapp/whatsapp_operations.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The WhatsApp client over a real store, wired into the controller's codecs and timer routine
// and into a WhatsApp service as the application wires them, and talking to the stand-in backend (reset for each test). The workshop is "Fix
// Hub" in Iraq with the install id KV-TEST-1.
class WhatsappFixture : public OperationsFixture<WhatsappOperations>
{
protected:
    using Json = nlohmann::ordered_json;
    static inline const QString kInstallId = QStringLiteral("KV-TEST-1");

    void SetUp() override
    {
        OperationsFixture::SetUp();
        workshop().settingCodecs().install(Setting::whatsappMessageTemplates, decodeWhatsappMessageTemplates,
                                           encodeWhatsappMessageTemplates);
        whatsapp.postWhatsappApi = [this](const Json& body, int timeoutMs) { return ops().postWhatsappApi(body, timeoutMs); };
        whatsapp.refreshWhatsappConnectionStatus = [this] { return ops().refreshWhatsappConnectionStatus(false); };
        whatsapp.applyWhatsappSession = [this](const Json& reply) { ops().applyWhatsappSession(reply); };
        whatsapp.contactCustomerWhatsApp = [this](const QString& phone, const QString& message) {
            ops().contactCustomerWhatsApp(phone, message);
        };
        // The cloud session and account as the cloud module provides them.
        ops().setCloudSession(&cloud);
        workshop().status().setInstallId(kInstallId);
        workshop().regional()->updateCountrySelection(QStringLiteral("IQ"));
        workshop().saveSetting(Setting::workshopName, QStringLiteral("Fix Hub"));
        snacks->clear();
        KORVANTA_RESET_STANDIN(standin);
        workshop().plain().trackingApiUrl = standin->baseAddress();
    }

    // A test route of the stand-in's WhatsApp service.
    Json control(const QString& route, const Json& body = Json::object())
    {
        const StandinBackend::RawReply reply = standin->exchange(
            "POST", QStringLiteral("/__control/whatsapp/") + route, "application/json", QByteArray::fromStdString(body.dump()));
        EXPECT_EQ(reply.status, 200) << route.toStdString() << " " << reply.body.toStdString();
        return reply.json();
    }
    // The owner finished the pairing on the phone: the install's session is open.
    void link() { control(QStringLiteral("link"), {{"key", kInstallId.toStdString()}}); }
    // The bodies the service queued, oldest first.
    std::vector<Json> outbox()
    {
        const StandinBackend::RawReply reply =
            standin->exchange("GET", QStringLiteral("/__control/whatsapp/outbox"), QByteArray(), std::nullopt);
        std::vector<Json> bodies;
        for (const Json& entry : reply.json().value("outbox", Json::array()))
            bodies.push_back(entry.at("body"));
        return bodies;
    }
    // The requests of one action as the client sent them, oldest first.
    std::vector<Json> sentActions(const std::string& action)
    {
        std::vector<Json> bodies;
        for (const StandinBackend::LoggedRequest& request : standin->requests(QStringLiteral("whatsapp"))) {
            const Json body = request.json();
            if (body.value("action", std::string()) == action)
                bodies.push_back(body);
        }
        return bodies;
    }
    static std::vector<std::string> keysOf(const Json& object)
    {
        std::vector<std::string> keys;
        for (const auto& [key, value] : object.items())
            keys.push_back(key);
        return keys;
    }
    template <typename T>
    T await(QCoro::Task<T>&& task)
    {
        return waitForReply(std::move(task));
    }
    void awaitVoid(QCoro::Task<void>&& task) { QCoro::waitFor(std::move(task)); }

    // The service the senders of the other features reach, filled as the WhatsApp module fills it.
    ScriptedWhatsappService whatsapp;
    StandinBackend* standin = nullptr;
    FixedCloudSession cloud{QString()};
};
