#pragma once

#include "cloud/cloud_fixture.h"
#include "tools_store/tools_store_client.h"
#include "tools_store/tools_store_page_state.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <vector>
#include <string>

// The tools store's client over a real cloud session: the stand-in's Google sign-in opens a
// session of the sync service, whose token the tools store's stand-in checks on every action.
class ToolsStoreFixture : public CloudFixture
{
protected:
    void SetUp() override
    {
        CloudFixture::SetUp();
        if (!standin)
            return;
        signIn();
        ASSERT_TRUE(ops->isCloudSignedIn());
        ASSERT_FALSE(ops->cloudSessionToken().isEmpty());
        client = std::make_unique<ToolsStoreClient>(workshop(), ops.get());
        m_token = ops->cloudSessionToken().toStdString();
    }
    void TearDown() override
    {
        // A request an earlier test left on the wire may reach the stand-in's log late: the
        // counts below leave out every request of an earlier test's session.
        pastTokens().insert(m_token);
        client.reset();
        CloudFixture::TearDown();
    }

    nlohmann::ordered_json post(nlohmann::ordered_json action) { return waitForReply(client->post(std::move(action))); }
    // The code of the refusal, or a failure when the reply was taken.
    QString refusal(nlohmann::ordered_json action)
    {
        try {
            post(std::move(action));
        } catch (const ToolsStoreRequestError& e) {
            return e.code();
        }
        ADD_FAILURE() << "the reply was taken";
        return {};
    }
    // The next reply of an action (`home` unless the script names another).
    void script(nlohmann::ordered_json next)
    {
        next["service"] = "tools_store";
        if (!next.contains("action"))
            next["action"] = "home";
        ASSERT_TRUE(standin->script(next));
    }
    void setCatalogFailing(bool failing)
    {
        const auto reply = standin->exchange("POST", QStringLiteral("/__control/tools_store/catalog"), "application/json",
                                             QByteArray::fromStdString(nlohmann::ordered_json{{"failing", failing}}.dump()));
        ASSERT_EQ(reply.status, 200);
    }
    // A test route of the stand-in's tools store (order, deposit, hold, wallet, purchases,
    // deposits); its reply.
    nlohmann::ordered_json control(const char* route, const nlohmann::ordered_json& body = nlohmann::ordered_json::object())
    {
        const auto reply = standin->exchange("POST", QStringLiteral("/__control/tools_store/") + QString::fromLatin1(route),
                                             "application/json", QByteArray::fromStdString(body.dump()));
        EXPECT_EQ(reply.status, 200) << route << " " << reply.body.toStdString();
        return reply.json();
    }
    // The bodies of the tools store requests of one action, oldest first.
    std::vector<nlohmann::ordered_json> sent(const char* action)
    {
        std::vector<nlohmann::ordered_json> bodies;
        for (const auto& request : standin->requests(QStringLiteral("tools_store"))) {
            nlohmann::ordered_json body = request.json();
            const auto token = body.find("sessionToken");
            if (token != body.end() && token->is_string() && pastTokens().contains(token->get<std::string>()))
                continue;
            if (body.value("action", std::string()) == action)
                bodies.push_back(std::move(body));
        }
        return bodies;
    }
    qsizetype toolsStoreRequests()
    {
        qsizetype count = 0;
        for (const auto& request : standin->requests(QStringLiteral("tools_store"))) {
            const nlohmann::ordered_json body = request.json();
            const auto token = body.find("sessionToken");
            if (token == body.end() || !token->is_string() || !pastTokens().contains(token->get<std::string>()))
                ++count;
        }
        return count;
    }

    std::unique_ptr<ToolsStoreClient> client;

private:
    static std::set<std::string>& pastTokens()
    {
        static std::set<std::string> tokens;
        return tokens;
    }
    std::string m_token;
};

// The fixture with a page state of the test's own, made once the client is there.
class ToolsStorePageFixture : public ToolsStoreFixture
{
protected:
    void SetUp() override
    {
        ToolsStoreFixture::SetUp();
        if (!client)
            return;
        state = std::make_unique<ToolsStorePageState>();
    }
    void TearDown() override
    {
        state.reset();
        ToolsStoreFixture::TearDown();
    }

    std::unique_ptr<ToolsStorePageState> state;
};
