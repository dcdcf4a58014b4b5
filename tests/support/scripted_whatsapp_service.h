#pragma once

#include "whatsapp/messages/whatsapp_service.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>

// A WhatsApp service whose answers a test writes: each routine left empty behaves as the
// service being there without it (a send fails as the client's does without an address; a
// refresh, a session, a chat or the center do nothing).
struct ScriptedWhatsappService final : WhatsappService
{
    std::function<QCoro::Task<nlohmann::ordered_json>(const nlohmann::ordered_json& body, int timeoutMs)> postWhatsappApi;
    std::function<QCoro::Task<void>()> refreshWhatsappConnectionStatus;
    std::function<void(const nlohmann::ordered_json& reply)> applyWhatsappSession;
    std::function<void(const QString& phone, const QString& message)> contactCustomerWhatsApp;
    std::function<void()> openWhatsappCenter;

    QCoro::Task<nlohmann::ordered_json> post(const nlohmann::ordered_json& body, int timeoutMs) const override
    {
        if (!postWhatsappApi)
            throw std::runtime_error("whatsapp_api_url_missing");
        return postWhatsappApi(body, timeoutMs);
    }
    QCoro::Task<void> refreshConnection() const override
    {
        if (!refreshWhatsappConnectionStatus)
            return []() -> QCoro::Task<void> { co_return; }();
        return refreshWhatsappConnectionStatus();
    }
    void applySession(const nlohmann::ordered_json& reply) const override
    {
        if (applyWhatsappSession)
            applyWhatsappSession(reply);
    }
    void openChat(const QString& phone, const QString& message) const override
    {
        if (contactCustomerWhatsApp)
            contactCustomerWhatsApp(phone, message);
    }
    void openCenter() const override
    {
        if (openWhatsappCenter)
            openWhatsappCenter();
    }
};
