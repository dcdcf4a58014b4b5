// The tools store's account side against the stand-in: orders charged once per key (also
// after a lost reply), the refusals under the sheet's inputs, the orders refreshes on the
// manual timers, the wallet history, and deposits from the request body through their 8 s
// checks to their endings.
#include "tools_store_fixture.h"

#include "cloud/vendor_client/backend_exchange.h"
#include "support/named_case.h"
#include "tools_store/tools_store_account.h"
#include "tools_store/tools_store_deposit.h"
#include "tools_store/tools_store_order_sheet_state.h"
#include "tools_store/tools_store_orders.h"
#include "tools_store/tools_store_page_state.h"
#include "tools_store/tools_store_wallet.h"

#include <QCoro/QCoroSignal>

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using nlohmann::ordered_json;

namespace {

ordered_json frpOrder(const std::string& key, int quantity = 1)
{
    return {{"action", "place_order"},
            {"idempotencyKey", key},
            {"serviceId", "101"},
            {"quantity", quantity},
            {"fields", {{"IMEI", "490154203237518"}, {"Model", "Galaxy A14"}, {"Note", ""}}},
            {"termsAccepted", true},
            {"termsVersion", "2026-01"}};
}

class ToolsStoreAccountTest : public ToolsStoreFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because it provides the client. If it left no client, the setup
        // stops here instead of going on to use a null pointer.
        ToolsStoreFixture::SetUp();
        if (!client)
            return;
        // Collects the addresses in opener.opened, where the tests count and read them, in place
        // of showing a browser.
        client->setUrlOpener(&opener);
        state = std::make_unique<ToolsStorePageState>();
    }
    void TearDown() override
    {
        // The page was given the client as a plain pointer and does not own it, so the page must
        // go before the base tears down what it uses.
        state.reset();
        ToolsStoreFixture::TearDown();
    }
    // Runs the event loop until the condition holds, for at most 20 s of real time. A timeout
    // fails the test, but the ASSERT returns from this helper alone: the caller carries on with
    // its next line.
    static void waitFor(const std::function<bool()>& done)
    {
        ASSERT_TRUE(QTest::qWaitFor(done, 20000));
    }
    // Opens the page on an account of that country.
    void open(const char* country)
    {
        post({{"action", "setup"}, {"countryCode", country}});
        state->setClient(client.get());
        waitFor([this] { return state->storeData() && !state->loading(); });
    }
    ToolsStoreAccount& account() { return *state->account(); }
    // Finds a service by its shown name, so the tests do not depend on the order of the list.
    // Gives -1 when no row has the name.
    int rowOf(const QString& name)
    {
        ToolsStoreServicesModel* model = state->services();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->data(model->index(row), ToolsStoreServicesModel::NameRole).toString() == name)
                return row;
        }
        return -1;
    }
    // Opens the sheet and fills it with the same values each time. That sameness matters: two
    // sheets filled here and left at the same quantity are the same order, which the tests on
    // repeated keys build on. The spaces around the note are there to show that it is trimmed
    // before sending.
    ToolsStoreOrderSheetState& openFrp()
    {
        state->openService(rowOf(QStringLiteral("FRP removal by IMEI")));
        ToolsStoreOrderSheetState* sheet = account().orderSheet();
        EXPECT_NE(sheet, nullptr);
        sheet->setFieldValue(QStringLiteral("IMEI"), QStringLiteral("490154203237518"));
        sheet->setFieldValue(QStringLiteral("Note"), QStringLiteral("  screen cracked "));
        sheet->setFieldValue(QStringLiteral("Model"), QStringLiteral("Galaxy A54"));
        sheet->setTermsAccepted(true);
        return *sheet;
    }
    void waitUntilPlacedOrRefused(ToolsStoreOrderSheetState* sheet)
    {
        // A placed order closes its sheet, which can destroy it while this waits. The QPointer
        // then turns null and ends the wait, where a plain pointer would be read after its object
        // is gone. A refusal leaves the sheet alive and ends the wait through submitting().
        QPointer<ToolsStoreOrderSheetState> watched(sheet);
        waitFor([watched] { return !watched || !watched->submitting(); });
    }
    // Opens the deposit dialog and submits it.
    void deposit(const char* amount, const char* provider)
    {
        account().openDeposit();
        ToolsStoreDepositDialogState* dialog = account().depositDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->setAmountText(QString::fromLatin1(amount));
        dialog->selectProvider(QString::fromLatin1(provider));
        const QString before = account().pendingDepositReferenceId();
        // Counted before submit() so that the wait below sees the new message. A started deposit
        // and a failed one each show a snack, so this helper serves tests of both outcomes.
        const qsizetype snacksBefore = snacks->count();
        dialog->submit();
        waitFor([&] { return snacks->count() > snacksBefore; });
        EXPECT_EQ(account().depositDialog(), nullptr);
    }
    // One tick of the deposit timer and the check it sends, awaited to its end.
    void tickDepositCheck()
    {
        // The counter shows that one more check was made, not that its reply has been handled,
        // hence the second wait. This helper fits only while polling is on: past the limit of
        // checks the counter stands still and the wait would run out.
        const int before = account().depositStatusChecks();
        timers.advance(ToolsStoreAccount::kDepositCheckMs);
        waitFor([&] { return account().depositStatusChecks() == before + 1; });
        waitForCheckToEnd();
    }
    void waitForCheckToEnd()
    {
        waitFor([this] { return !account().isCheckingDepositStatus(); });
    }

    std::unique_ptr<ToolsStorePageState> state;
};

// --- the stand-in's actions through the client ---------------------------------------------------

TEST_F(ToolsStoreAccountTest, ARepeatedKeyGivesTheSameOrderAndChargesOnce)
{
    post({{"action", "setup"}, {"countryCode", "US"}});
    const ordered_json first = post(frpOrder("KV-1-100", 2));
    EXPECT_EQ(first.at("order").at("status"), "submitted");
    EXPECT_EQ(first.at("wallet").at("balance"), 12.5);  // 25.50 less two at 6.50
    const ordered_json again = post(frpOrder("KV-1-100", 2));
    EXPECT_EQ(again.at("order").at("id"), first.at("order").at("id"));
    EXPECT_EQ(again.at("wallet").at("balance"), 12.5);

    // A new key is a new order even with the same contents: one more at 6.50 takes the wallet from
    // 12.50 to 6.00, and the list then holds two orders although three requests were sent.
    post(frpOrder("KV-1-101"));
    const ordered_json orders = post({{"action", "refresh_orders"}});
    ASSERT_EQ(orders.at("orders").size(), 2u);
    EXPECT_EQ(orders.at("orders")[0].at("total"), 6.5);  // newest first
    EXPECT_EQ(orders.at("wallet").at("balance"), 6.0);

    const ordered_json history = post({{"action", "wallet_history"}, {"limit", 100}});
    // A set, because the test asks which kinds of entry occur and not how many of each.
    std::set<std::string> kinds;
    for (const ordered_json& entry : history.at("history"))
        kinds.insert(entry.at("kind").get<std::string>());
    EXPECT_EQ(kinds, (std::set<std::string>{"purchase", "refund", "wallet_agent_topup", "admin_adjustment"}));
    EXPECT_EQ(history.at("history")[0].at("balanceAfter"), 6.0);
    // A limit cuts the list to that many entries. 100 was accepted above and 101 is refused, which
    // fixes the upper end of the range.
    EXPECT_EQ(post({{"action", "wallet_history"}, {"limit", 2}}).at("history").size(), 2u);
    EXPECT_EQ(refusal({{"action", "wallet_history"}, {"limit", 101}}), "invalid_limit");
}

struct OrderRefusalCase : NamedCase
{
    std::function<void(ordered_json&)> edit;
    const char* control;  // a test route to call first, or null
    ordered_json controlBody;
    const char* code;
};

// Joins the fixture with the parameter interface, so a parameterised test keeps the helpers above
// and reads its row through GetParam().
class OrderRefusal : public ToolsStoreAccountTest, public ::testing::WithParamInterface<OrderRefusalCase>
{
};

TEST_P(OrderRefusal, ChargesNothing)
{
    post({{"action", "setup"}, {"countryCode", "US"}});
    if (GetParam().control)
        control(GetParam().control, GetParam().controlBody);
    // The edit starts from an order that would be accepted, so the refusal comes from the row's
    // one change. A code of another rule would show that the checks run in a different order.
    ordered_json body = frpOrder("KV-1-200");
    GetParam().edit(body);
    EXPECT_EQ(refusal(body), QString::fromLatin1(GetParam().code));
    // Turns purchases on again for the row that switched them off, so the orders are read with the
    // shop in its usual state. For the other rows it changes nothing that matters. The empty list
    // then shows that the refused request left no order behind.
    control("purchases", {{"enabled", true}});
    EXPECT_TRUE(post({{"action", "refresh_orders"}}).at("orders").empty());
}

// The values sit close to the limits: a field of blanks counts as empty, 1.5 must not be rounded
// to a quantity, and a balance of 6.49 is one cent short of the 6.50 price. Accepted terms count
// only together with the current version, so the old version gives the same code as no acceptance.
INSTANTIATE_TEST_SUITE_P(
    Orders, OrderRefusal,
    ::testing::Values(
        OrderRefusalCase{"RequiredFieldEmpty", [](ordered_json& b) { b["fields"]["IMEI"] = "  "; }, nullptr, {}, "required_field_missing"},
        OrderRefusalCase{"OptionNotOffered", [](ordered_json& b) { b["fields"]["Model"] = "Nokia"; }, nullptr, {}, "invalid_field_value"},
        OrderRefusalCase{"QuantityAboveMaximum", [](ordered_json& b) { b["quantity"] = 6; }, nullptr, {}, "invalid_quantity"},
        OrderRefusalCase{"QuantityAsFraction", [](ordered_json& b) { b["quantity"] = 1.5; }, nullptr, {}, "invalid_quantity"},
        OrderRefusalCase{"TermsNotAccepted", [](ordered_json& b) { b["termsAccepted"] = false; }, nullptr, {}, "purchase_terms_required"},
        OrderRefusalCase{"OldTermsVersion", [](ordered_json& b) { b["termsVersion"] = "2025-01"; }, nullptr, {}, "purchase_terms_required"},
        OrderRefusalCase{"PurchasesSwitchedOff", [](ordered_json&) {}, "purchases", {{"enabled", false}}, "purchases_disabled"},
        OrderRefusalCase{"BalanceTooLow", [](ordered_json&) {}, "wallet", {{"balance", 6.49}}, "insufficient_balance"}),
    CaseName());

// The amount is a JSON value and not a number so that a row can send the wrong type, as the text
// "100" does.
struct DepositRefusalCase : NamedCase
{
    ordered_json amount;
    const char* provider;
    const char* code;
};

class DepositRefusal : public ToolsStoreAccountTest, public ::testing::WithParamInterface<DepositRefusalCase>
{
};

TEST_P(DepositRefusal, NamesItsCode)
{
    // The country matters for the provider row: which providers are offered depends on the
    // account, and the US one is not offered zaincash.
    post({{"action", "setup"}, {"countryCode", "US"}});
    EXPECT_EQ(refusal({{"action", "create_deposit"}, {"amount", GetParam().amount}, {"provider", GetParam().provider}}),
              QString::fromLatin1(GetParam().code));
}

// Zero is invalid as an amount, while 9.99 is a proper amount below the minimum of 10 and gets its
// own code. The provider row uses a good amount, 50, so nothing but the provider can be refused.
INSTANTIATE_TEST_SUITE_P(
    Deposits, DepositRefusal,
    ::testing::Values(DepositRefusalCase{"AmountAsText", "100", "wayl", "tools_store_deposit_amount_invalid"},
                      DepositRefusalCase{"Zero", 0.0, "wayl", "tools_store_deposit_amount_invalid"},
                      DepositRefusalCase{"BelowMinimum", 9.99, "wayl", "tools_store_deposit_below_minimum"},
                      DepositRefusalCase{"ProviderNotOffered", 50.0, "zaincash", "tools_store_deposit_provider_unavailable"}),
    CaseName());

// --- the order sheet ---------------------------------------------------------------------------

TEST_F(ToolsStoreAccountTest, APlacedOrderLowersTheWalletReloadsTheStoreAndConfirmsItsNumber)
{
    open("US");
    EXPECT_EQ(account().balanceText(), "25.50 USD");
    ToolsStoreOrderSheetState& sheet = openFrp();
    EXPECT_TRUE(sheet.checkoutOpen());
    // From one to two units: 2 x 6.50 = 13.00 on the button, and 25.50 - 13.00 = 12.50 in the
    // wallet afterwards.
    sheet.increase();
    EXPECT_EQ(sheet.buttonLabel(), "Place order - 13.00 USD");
    // The spy has to exist before the press. The reply needs the event loop, which runs again only
    // inside wait(), so the signal cannot slip by in between. After it the sheet is gone and the
    // reference must not be used.
    QSignalSpy submitted(&account(), &ToolsStoreAccount::orderSubmitted);
    sheet.placeOrder();
    ASSERT_TRUE(submitted.wait(20000));
    EXPECT_EQ(account().orderSheet(), nullptr);
    EXPECT_EQ(account().confirmationMessage(), "Order #10421 can be tracked from your orders list.");
    EXPECT_EQ(account().confirmationEmail(), "owner@workshop.example");
    // The new balance is awaited because the store's reload may end later than the signal. The
    // reload is the second "home" request; the first came from opening the page.
    waitFor([this] { return account().balanceText() == "12.50 USD"; });
    EXPECT_EQ(sent("home").size(), 2u);
    EXPECT_EQ(account().ordersCount(), 1);
    const std::vector<ordered_json> orders = sent("place_order");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].at("fields").at("Note"), "screen cracked");  // trimmed
    EXPECT_EQ(orders[0].at("fields").at("Model"), "Galaxy A54");
    EXPECT_EQ(orders[0].at("quantity"), 2);
    EXPECT_TRUE(QString::fromStdString(orders[0].at("idempotencyKey").get<std::string>()).startsWith("KV-TEST-INSTALL-"));
}

TEST_F(ToolsStoreAccountTest, RefusalsShowUnderTheInputsAndKeepTheValues)
{
    open("US");
    ToolsStoreOrderSheetState& sheet = openFrp();
    // An empty required field is caught in the sheet itself, so no request leaves. That is why the
    // two refusals further down are the first and second requests sent.
    sheet.setFieldValue(QStringLiteral("IMEI"), QString());
    sheet.placeOrder();
    EXPECT_EQ(sheet.errorMessage(), "Complete all required fields.");
    EXPECT_TRUE(sent("place_order").empty());

    sheet.setFieldValue(QStringLiteral("IMEI"), QStringLiteral("490154203237518"));
    // Switched off behind the open sheet, which still believes that checkout is open. The press is
    // therefore sent and it is the server that refuses.
    control("purchases", {{"enabled", false}});
    sheet.placeOrder();
    waitUntilPlacedOrRefused(&sheet);
    EXPECT_EQ(sheet.errorMessage(), "Checkout is temporarily paused.");

    control("purchases", {{"enabled", true}});
    control("wallet", {{"balance", 1}});
    sheet.placeOrder();
    waitUntilPlacedOrRefused(&sheet);
    EXPECT_EQ(sheet.errorMessage(), "Your account balance is not enough for this order.");
    // The sheet stays the same object with its values and the accepted terms, so a person can
    // correct the cause and press again without filling it in anew.
    EXPECT_EQ(sheet.fieldValue(QStringLiteral("Model")), "Galaxy A54");
    EXPECT_TRUE(sheet.termsAccepted());
    EXPECT_EQ(account().orderSheet(), &sheet);
    // A refusal is an answer: the next press is a new order with a new key.
    const std::vector<ordered_json> presses = sent("place_order");
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_NE(presses[0].at("idempotencyKey"), presses[1].at("idempotencyKey"));
}

TEST_F(ToolsStoreAccountTest, ARetryAfterALostReplySendsTheSameKeyAndIsChargedOnce)
{
    open("US");
    ToolsStoreOrderSheetState& sheet = openFrp();
    // Holds the reply far longer than the client waits, while the order itself is charged. The
    // hold catches one request: the retry below is answered without lifting it.
    control("hold", {{"action", "place_order"}, {"delayMs", 600000}});
    sheet.placeOrder();
    sheet.placeOrder();  // a double click: one request
    // The request must have left before the timers move. Advanced earlier, the clock could pass
    // before the client's timeout was running, and the request would then never time out.
    waitFor([this] { return sent("place_order").size() == 1; });
    timers.advance(ToolsStoreClient::kDefaultTimeoutMs);
    waitUntilPlacedOrRefused(&sheet);
    EXPECT_EQ(sheet.errorCode(), "request_timeout");
    EXPECT_EQ(sheet.errorMessage(), "The store cannot be reached right now. Check your connection and retry.");

    QSignalSpy submitted(&account(), &ToolsStoreAccount::orderSubmitted);
    // A timeout leaves the outcome unknown, unlike a refusal, so the sheet keeps the key. The
    // server recognises it and answers with the order it already has.
    sheet.placeOrder();
    ASSERT_TRUE(submitted.wait(20000));
    const std::vector<ordered_json> presses = sent("place_order");
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].at("idempotencyKey"), presses[1].at("idempotencyKey"));
    // Asks the server itself and not the page: one order, and 25.50 - 6.50 = 19.00, so the second
    // press cost nothing.
    const ordered_json orders = post({{"action", "refresh_orders"}});
    EXPECT_EQ(orders.at("orders").size(), 1u);
    EXPECT_EQ(orders.at("wallet").at("balance"), 19.0);
}

TEST_F(ToolsStoreAccountTest, AChangedQuantityAfterALostReplyIsANewOrder)
{
    open("US");
    ToolsStoreOrderSheetState& sheet = openFrp();
    control("hold", {{"action", "place_order"}, {"delayMs", 600000}});
    sheet.placeOrder();
    waitFor([this] { return sent("place_order").size() == 1; });
    timers.advance(ToolsStoreClient::kDefaultTimeoutMs);
    waitUntilPlacedOrRefused(&sheet);
    // The kept key belongs to the order exactly as it was sent. With two units in place of one it
    // is a different order; under the old key the server would answer with the first order and the
    // change would be lost.
    sheet.increase();
    QSignalSpy submitted(&account(), &ToolsStoreAccount::orderSubmitted);
    sheet.placeOrder();
    ASSERT_TRUE(submitted.wait(20000));
    const std::vector<ordered_json> presses = sent("place_order");
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_NE(presses[0].at("idempotencyKey"), presses[1].at("idempotencyKey"));
}

TEST_F(ToolsStoreAccountTest, TheSheetClosedWhileItsOrderIsSlowThenTheSameOrderAgainIsChargedOnce)
{
    open("US");
    control("hold", {{"action", "place_order"}, {"delayMs", 600000}});
    openFrp().placeOrder();
    waitFor([this] { return sent("place_order").size() == 1; });
    // Closing the sheet does not call the order back. The account goes on remembering what is on
    // its way, which is how the next sheet can know of it.
    account().closeOrderSheet();

    // A new sheet for the same order, while the first is still on its way: it says so and
    // sends nothing.
    ToolsStoreOrderSheetState& again = openFrp();
    EXPECT_EQ(again.inFlightNotice(), "This order is already being sent. Wait for its answer.");
    EXPECT_FALSE(again.canPlace());
    again.placeOrder();
    // Gives a request sent by mistake the chance to leave before the count is read. Without it the
    // check would pass simply because nothing had run yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(sent("place_order").size(), 1u);
    // Another quantity is another order.
    again.increase();
    EXPECT_TRUE(again.inFlightNotice().isEmpty());
    EXPECT_TRUE(again.canPlace());
    // Back to one unit the sheet matches the order on its way once more, so the block returns. It
    // follows from the present contents and not from a flag set when the sheet opened.
    again.decrease();
    EXPECT_FALSE(again.canPlace());

    // The first one's reply never comes: its outcome is unknown, so the retry keeps its key.
    QSignalSpy notices(&again, &ToolsStoreOrderSheetState::changed);
    // The timeout ends the first request, and the open sheet has to learn of it by itself: the
    // notice goes and the button works again without any input.
    timers.advance(ToolsStoreClient::kDefaultTimeoutMs);
    waitFor([&] { return again.canPlace(); });
    EXPECT_TRUE(again.inFlightNotice().isEmpty());
    QSignalSpy submitted(&account(), &ToolsStoreAccount::orderSubmitted);
    again.placeOrder();
    ASSERT_TRUE(submitted.wait(20000));
    const std::vector<ordered_json> presses = sent("place_order");
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].at("idempotencyKey"), presses[1].at("idempotencyKey"));
    const ordered_json orders = post({{"action", "refresh_orders"}});
    EXPECT_EQ(orders.at("orders").size(), 1u) << "one order on the server";
    EXPECT_EQ(orders.at("wallet").at("balance"), 19.0);

    // Answered: the next order of the same thing is a new one.
    ToolsStoreOrderSheetState& third = openFrp();
    third.placeOrder();
    waitFor([this] { return sent("place_order").size() == 3; });
    EXPECT_NE(sent("place_order")[2].at("idempotencyKey"), presses[0].at("idempotencyKey"));
}

TEST_F(ToolsStoreAccountTest, AReplyAfterItsSheetClosedRefreshesTheOrdersAndTheWallet)
{
    open("US");
    // Remembered so the check below can show that no further "home" was sent. With its sheet
    // closed, the reply leads to the lighter refresh of orders and wallet and does not reload the
    // store, as it does when the sheet is still open.
    const std::size_t homes = sent("home").size();
    openFrp().placeOrder();
    account().closeOrderSheet();  // before the reply can have come
    waitFor([this] { return !sent("refresh_orders").empty(); });
    waitFor([this] { return account().balanceText() == "19.00 USD"; });
    EXPECT_EQ(account().ordersCount(), 1);
    EXPECT_EQ(sent("home").size(), homes);
    EXPECT_EQ(account().confirmationMessage(), QString()) << "no confirmation for a sheet nobody looks at";
}

TEST_F(ToolsStoreAccountTest, ASheetOfTheSameOrderConfirmsTheEarlierSheetsReply)
{
    open("US");
    // No event loop runs between this press and the second sheet, so the reply cannot be handled
    // before that sheet is there to take it.
    openFrp().placeOrder();
    account().closeOrderSheet();
    ToolsStoreOrderSheetState& again = openFrp();
    ASSERT_FALSE(again.inFlightNotice().isEmpty());
    QSignalSpy submitted(&account(), &ToolsStoreAccount::orderSubmitted);
    // Nothing was pressed on the second sheet. The signal comes from the first one's request,
    // which the second sheet adopts because its contents are the same; one request is sent in all.
    ASSERT_TRUE(submitted.wait(20000));
    EXPECT_EQ(account().orderSheet(), nullptr);
    EXPECT_EQ(account().confirmationMessage(), "Order #10421 can be tracked from your orders list.");
    EXPECT_EQ(sent("place_order").size(), 1u);
}

TEST_F(ToolsStoreAccountTest, AnOrderFoundInTheOrdersListIsKnownAndConfirmed)
{
    open("US");
    control("hold", {{"action", "place_order"}, {"delayMs", 600000}});
    ToolsStoreOrderSheetState& sheet = openFrp();
    sheet.placeOrder();
    waitFor([this] { return sent("place_order").size() == 1; });
    timers.advance(ToolsStoreClient::kDefaultTimeoutMs);
    waitUntilPlacedOrRefused(&sheet);
    ASSERT_EQ(sheet.errorCode(), "request_timeout");

    QSignalSpy submitted(&account(), &ToolsStoreAccount::orderSubmitted);
    // The charged order is in the list although its reply was lost. The reload matches it to the
    // order of unknown outcome and ends the sheet as a normal reply would, with signal and
    // confirmation, and no second press is needed.
    const std::vector<ordered_json> listed = waitForReply(account().reloadOrders());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(submitted.count(), 1);
    EXPECT_EQ(account().orderSheet(), nullptr);
    EXPECT_EQ(account().confirmationMessage(), "Order #10421 can be tracked from your orders list.");
    EXPECT_EQ(sent("place_order").size(), 1u);
}

TEST_F(ToolsStoreAccountTest, AnEarlierIdenticalOrderInTheListDoesNotEndTheUnknownOne)
{
    open("US");
    ToolsStoreOrderSheetState& first = openFrp();
    QSignalSpy submitted(&account(), &ToolsStoreAccount::orderSubmitted);
    first.placeOrder();
    ASSERT_TRUE(submitted.wait(20000));
    // The first order has to be in the account's own list before the second is placed. Only then
    // can the account tell an order it already knew from one that appears later with the same
    // contents.
    waitFor([this] { return account().ordersCount() == 1 && !state->loading(); });

    control("hold", {{"action", "place_order"}, {"delayMs", 600000}});
    ToolsStoreOrderSheetState& second = openFrp();
    second.placeOrder();
    waitFor([this] { return sent("place_order").size() == 2; });
    timers.advance(ToolsStoreClient::kDefaultTimeoutMs);
    waitUntilPlacedOrRefused(&second);
    // The list now holds the earlier order and the one just charged; the earlier one alone
    // would not say that this one stands, but the new one does.
    waitForReply(account().reloadOrders());
    EXPECT_EQ(account().orderSheet(), nullptr);
    EXPECT_EQ(account().confirmationMessage(), "Order #10422 can be tracked from your orders list.");
}

TEST_F(ToolsStoreAccountTest, ClosedCheckoutExplainsItselfAndSendsNothing)
{
    // Set before the page loads, so the sheet knows from the start that checkout is closed. In the
    // refusals test above the switch is turned later and the server has to say so.
    control("purchases", {{"enabled", false}});
    open("IQ");
    state->openService(rowOf(QStringLiteral("Server credits 100")));
    ToolsStoreOrderSheetState* sheet = account().orderSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->checkoutOpen());
    // A stepper must not be shown with an empty range, where the maximum lies below the minimum.
    // Hiding it is fine, and so is showing it with a proper range.
    EXPECT_FALSE(sheet->showsStepper() && sheet->maxQuantity() < sheet->minQuantity());
    EXPECT_EQ(sheet->closedNotice(), "Checkout is temporarily paused.");
    EXPECT_EQ(sheet->buttonLabel(), "Checkout unavailable");
    // Accepted so that missing terms cannot be what stops the press; the closed checkout has to do
    // it.
    sheet->setTermsAccepted(true);
    sheet->placeOrder();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sent("place_order").empty());
}

// --- orders refreshes --------------------------------------------------------------------------

TEST_F(ToolsStoreAccountTest, AProcessingOrderIsRefreshedEveryThirtySecondsUntilCompleted)
{
    // Does not use open(): the order must exist and be processing before the page loads, because
    // that first load is what starts the timer.
    post({{"action", "setup"}, {"countryCode", "US"}});
    post(frpOrder("KV-1-300"));
    control("order", {{"status", "processing"}});
    state->setClient(client.get());
    waitFor([this] { return state->storeData() && !state->loading(); });
    ASSERT_TRUE(account().isRefreshingOrders());

    timers.advance(ToolsStoreAccount::kOrderRefreshMs);
    waitFor([this] { return sent("refresh_orders").size() == 1; });
    // The first refresh still found the order processing, so the timer went on. The second finds
    // it completed and stops it.
    control("order", {{"status", "completed"}, {"resultCode", "UNLOCK-1234"}});
    timers.advance(ToolsStoreAccount::kOrderRefreshMs);
    waitFor([this] { return !account().isRefreshingOrders(); });
    EXPECT_EQ(sent("refresh_orders").size(), 2u);
    // Four more intervals pass on the manual timers, and the count stays at two. A timer still
    // running would have sent again by now.
    timers.advance(4 * ToolsStoreAccount::kOrderRefreshMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(sent("refresh_orders").size(), 2u);
}

TEST_F(ToolsStoreAccountTest, AnOrderUnderReviewIsRefreshedOnlyByTheDialog)
{
    post({{"action", "setup"}, {"countryCode", "US"}});
    post(frpOrder("KV-1-400"));
    // This status is not final, yet the account does not poll for it. It leaves the order to the
    // dialog, which has its own timer and asks only while it is open.
    control("order", {{"status", "provider_unknown"}});
    state->setClient(client.get());
    waitFor([this] { return state->storeData() && !state->loading(); });
    EXPECT_FALSE(account().isRefreshingOrders());
    timers.advance(ToolsStoreAccount::kOrderRefreshMs);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sent("refresh_orders").empty());

    account().openOrders();
    ToolsStoreOrdersDialogState* dialog = account().ordersDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->rows().size(), 1);
    EXPECT_EQ(dialog->rows()[0].toMap().value("statusLabel"), "Under review");
    EXPECT_EQ(dialog->countText(), "1 orders");
    waitFor([this] { return sent("refresh_orders").size() == 1; });  // once as it opens
    // The reply has to be in before the next interval, so that each advance stands for one request
    // and the rows read later are the new ones.
    waitFor([dialog] { return !dialog->refreshing(); });
    timers.advance(ToolsStoreOrdersDialogState::kRefreshIntervalMs);
    waitFor([this] { return sent("refresh_orders").size() == 2; });
    waitFor([dialog] { return !dialog->refreshing(); });

    // A failed order is final. The dialog shows the result once more and then has nothing to wait
    // for, so three further intervals send nothing.
    control("order", {{"status", "failed"}, {"resultCode", "REJECTED"}});
    timers.advance(ToolsStoreOrdersDialogState::kRefreshIntervalMs);
    waitFor([this] { return sent("refresh_orders").size() == 3; });
    waitFor([dialog] { return !dialog->refreshing(); });
    const QVariantMap row = dialog->rows()[0].toMap();
    EXPECT_EQ(row.value("statusLabel"), "Failed");
    EXPECT_EQ(row.value("result"), "REJECTED");
    EXPECT_EQ(row.value("emailLine"), "Update sent by email");
    timers.advance(3 * ToolsStoreOrdersDialogState::kRefreshIntervalMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(sent("refresh_orders").size(), 3u);  // nothing pending any more
    account().closeOrders();
}

// --- the wallet history ------------------------------------------------------------------------

TEST_F(ToolsStoreAccountTest, TheHistoryRefreshesTheBalanceAndResumesAnUnfinishedDeposit)
{
    open("US");
    deposit("100", "wayl");
    const QString reference = account().pendingDepositReferenceId();
    control("wallet", {{"balance", 40}});
    account().openWalletHistory();
    ToolsStoreWalletHistoryState* dialog = account().historyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->initialLoading());
    waitFor([dialog] { return !dialog->initialLoading(); });
    EXPECT_EQ(account().balanceText(), "40.00 USD");
    const QVariantList rows = dialog->rows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(dialog->countText(), "5 activities");
    const QVariantMap first = rows[0].toMap();
    EXPECT_EQ(first.value("statusLabel"), "Awaiting payment");
    EXPECT_EQ(first.value("subtitle"), "Bank card");
    EXPECT_TRUE(first.value("canResume").toBool());

    // Two calls in a row send one request. With the one from opening the dialog that makes two.
    dialog->refresh();
    dialog->refresh();  // while one runs: nothing
    waitFor([dialog] { return !dialog->refreshing(); });
    EXPECT_EQ(sent("wallet_history").size(), 2u);

    // Brings the count of checks to three, so that the zero after resuming shows a real reset and
    // not a count that had never moved.
    for (int tick = 0; tick < 3; ++tick)
        tickDepositCheck();
    const qsizetype opened = opener.opened.size();
    // Resuming closes the dialog. The test watches for its destruction and does not touch the
    // pointer afterwards.
    QSignalSpy closed(dialog, &QObject::destroyed);
    dialog->resume(0);
    ASSERT_TRUE(closed.wait(20000));
    EXPECT_EQ(opener.opened.size(), opened + 1);
    EXPECT_TRUE(opener.opened.last().path().endsWith(reference));
    EXPECT_EQ(account().depositStatusChecks(), 0);  // counted again from the resume
    EXPECT_TRUE(account().isPollingDeposits());
}

TEST_F(ToolsStoreAccountTest, ResumingAnEntryThatCannotGoOnSaysWhy)
{
    open("US");
    // An entry without a reference cannot be looked up, so it is turned down before any status
    // request is sent.
    ordered_json entry{{"kind", "gateway_deposit"}};
    EXPECT_FALSE(waitForReply(account().resumeDepositFromHistory(entry)));
    EXPECT_EQ(lastSnackTitle(), "Could not open payment");
    EXPECT_TRUE(sent("deposit_status").empty());

    deposit("20", "binancepay");
    const QString reference = account().pendingDepositReferenceId();
    entry["referenceId"] = reference.toStdString();
    // Paid while the page still believes it pending. Resuming asks for the status first, finds the
    // credit and reports that, 25.50 + 20 = 45.50. The answer is false here too, since no checkout
    // was opened, although the deposit went well.
    control("deposit", {{"referenceId", reference.toStdString()}, {"how", "pay"}});
    EXPECT_FALSE(waitForReply(account().resumeDepositFromHistory(entry)));
    EXPECT_EQ(lastSnackTitle(), "Balance deposited");
    EXPECT_EQ(account().balanceText(), "45.50 USD");

    deposit("10", "binancepay");
    entry["referenceId"] = account().pendingDepositReferenceId().toStdString();
    // A deposit that can no longer be paid has no checkout to go back to, so the person is told so
    // and nothing opens.
    control("deposit", {{"how", "expired"}});
    EXPECT_FALSE(waitForReply(account().resumeDepositFromHistory(entry)));
    EXPECT_EQ(lastSnackTitle(), "Payment link unavailable");
}

// --- deposits ----------------------------------------------------------------------------------

TEST_F(ToolsStoreAccountTest, ADepositSendsAFloatingAmountAndOpensItsCheckout)
{
    open("US");
    deposit("100", "wayl");
    const QList<StandinBackend::LoggedRequest> requests = standin->requests(QStringLiteral("tools_store"));
    QByteArray body;
    for (const auto& request : requests) {
        if (request.json().value("action", std::string()) == "create_deposit")
            body = request.body;
    }
    EXPECT_TRUE(body.contains("\"amount\":100.0,\"provider\":\"wayl\"")) << body.toStdString();
    EXPECT_EQ(lastSnackTitle(), "Payment opened");
    const QString reference = account().pendingDepositReferenceId();
    ASSERT_FALSE(reference.isEmpty());
    const QUrl checkout = opener.opened.last();
    EXPECT_EQ(checkout.toString(), standin->origin() + QStringLiteral("/pay/") + reference);
    // The checkout page a person finishes it on.
    const HttpAnswer page = browserGet(checkout);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("Pay") && page.body.contains("Cancel") && page.body.contains("Test"));
    EXPECT_TRUE(account().isPollingDeposits());
}

TEST_F(ToolsStoreAccountTest, DepositPressedAgainWhileTheFirstIsUnansweredStartsNoSecond)
{
    open("US");
    // Keeps the first deposit unanswered, so the state between press and checkout lasts long
    // enough to be looked at.
    control("hold", {{"action", "create_deposit"}, {"delayMs", 600000}});
    account().openDeposit();
    ToolsStoreDepositDialogState* dialog = account().depositDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setAmountText(QStringLiteral("100"));
    dialog->selectProvider(QStringLiteral("wayl"));
    dialog->submit();
    waitFor([this] { return sent("create_deposit").size() == 1; });
    EXPECT_TRUE(account().isStartingDeposit());

    account().openDeposit();
    EXPECT_EQ(account().depositDialog(), nullptr) << "no second dialog, so no second checkout";
    EXPECT_EQ(lastSnack(), "The payment page of the deposit being started opens in your browser as soon as it is ready.");
    QCoreApplication::processEvents();
    EXPECT_EQ(sent("create_deposit").size(), 1u);

    // A timeout counts as an answer: it clears the state that blocks a second deposit. Were it
    // left standing, no further deposit could be started from this page.
    timers.advance(ToolsStoreClient::kDefaultTimeoutMs);
    waitFor([this] { return !account().isStartingDeposit(); });
    EXPECT_EQ(lastSnackTitle(), "Could not start deposit");
    account().openDeposit();
    EXPECT_NE(account().depositDialog(), nullptr) << "once answered (here: timed out) a deposit can start again";
}

TEST_F(ToolsStoreAccountTest, DepositPressedAgainBeforeTheAnswerOpensOneCheckout)
{
    open("US");
    const qsizetype opened = opener.opened.size();
    account().openDeposit();
    ToolsStoreDepositDialogState* dialog = account().depositDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setAmountText(QStringLiteral("100"));
    dialog->selectProvider(QStringLiteral("wayl"));
    dialog->submit();
    // The same double press with the reply free to come. No event loop runs after submit(), so
    // this second press surely falls before the answer, and the first deposit must still open its
    // one checkout.
    account().openDeposit();
    EXPECT_EQ(account().depositDialog(), nullptr);
    waitFor([this] { return !account().pendingDepositReferenceId().isEmpty(); });
    EXPECT_EQ(opener.opened.size(), opened + 1);
    EXPECT_EQ(sent("create_deposit").size(), 1u);
}

TEST_F(ToolsStoreAccountTest, PendingTwiceThenCreditedEndsThePollingWithTheNewBalance)
{
    open("US");
    deposit("100", "wayl");
    tickDepositCheck();
    tickDepositCheck();
    EXPECT_FALSE(account().pendingDepositReferenceId().isEmpty());
    // The two checks before this found the deposit pending and changed nothing. The third finds
    // the credit: 25.50 + 100 = 125.50, so the payment fee does not touch the balance.
    control("deposit", {{"how", "pay"}});
    tickDepositCheck();
    EXPECT_TRUE(account().pendingDepositReferenceId().isEmpty());
    EXPECT_FALSE(account().isPollingDeposits());
    EXPECT_EQ(lastSnackTitle(), "Balance deposited");
    EXPECT_EQ(account().balanceText(), "125.50 USD");
}

struct EndingCase : NamedCase
{
    ordered_json settle;
    const char* title;  // empty: the polling goes on
};

class DepositEnding : public ToolsStoreAccountTest, public ::testing::WithParamInterface<EndingCase>
{
};

TEST_P(DepositEnding, EndsOnlyOnCreditTestOrAFailureWord)
{
    open("US");
    deposit("15", "nowpayments");
    control("deposit", GetParam().settle);
    const qsizetype before = snacks->count();
    tickDepositCheck();
    // An ending does three things together: it drops the reference, stops the polling and shows a
    // snack. Without an ending none of the three may happen, so the count of snacks must stay as
    // it was.
    const bool ends = *GetParam().title != '\0';
    EXPECT_EQ(account().pendingDepositReferenceId().isEmpty(), ends);
    EXPECT_EQ(account().isPollingDeposits(), !ends);
    if (ends)
        EXPECT_EQ(lastSnackTitle(), QString::fromLatin1(GetParam().title));
    else
        EXPECT_EQ(snacks->count(), before);
    // None of the rows credits money, the test payment included, so the balance is the one the
    // account started with.
    EXPECT_EQ(account().balanceText(), "25.50 USD");
}

// The cancelled row shows that capitals do not matter in the comparison. A status that is neither
// a credit, a test nor a known failure word, such as "refunded", is taken as not final and the
// polling goes on.
INSTANTIATE_TEST_SUITE_P(Deposits, DepositEnding,
                         ::testing::Values(EndingCase{"CancelledInCapitals", {{"how", "CANCELLED"}}, "Payment not completed"},
                                           EndingCase{"TestPayment", {{"how", "test"}}, "Test payment"},
                                           EndingCase{"RefundedKeepsPolling", {{"status", "refunded"}}, ""},
                                           EndingCase{"PendingKeepsPolling", {{"status", "waiting"}}, ""}),
                         CaseName());

TEST_F(ToolsStoreAccountTest, ThirtyEightChecksThenOneMoreOnEachResume)
{
    open("US");
    deposit("10", "binancepay");
    // Uses up the whole allowance of 38 checks, which at 8 s each is 304 s, about five minutes of
    // polling. The next interval must send nothing, but the reference is kept so the deposit can
    // still be found credited later.
    for (int check = 0; check < ToolsStoreAccount::kMaxDepositChecks; ++check)
        tickDepositCheck();
    timers.advance(ToolsStoreAccount::kDepositCheckMs);
    QCoreApplication::processEvents();
    EXPECT_FALSE(account().isPollingDeposits());
    EXPECT_EQ(account().depositStatusChecks(), 38);
    EXPECT_FALSE(account().pendingDepositReferenceId().isEmpty());

    // Coming back to the app makes one check outside the limit, hence the 39th request, and does
    // not start the polling again.
    client->notifyResumed();
    waitFor([this] { return sent("deposit_status").size() == 39; });
    // The check has to end before the deposit is paid. Otherwise this one might already see the
    // credit, and the second resume would prove nothing.
    waitForCheckToEnd();
    control("deposit", {{"how", "pay"}});
    client->notifyResumed();
    waitFor([this] { return account().pendingDepositReferenceId().isEmpty(); });
    EXPECT_EQ(lastSnackTitle(), "Balance deposited");
}

TEST_F(ToolsStoreAccountTest, AStatusReplyForAnEarlierDepositIsDropped)
{
    open("US");
    // Holds the replies of `deposit_status` until the test lets them through.
    auto gate = std::make_shared<QTimer>();
    gate->setSingleShot(true);
    auto holding = std::make_shared<bool>(false);
    client->setTransport([gate, holding](BackendHttpRequest request) -> QCoro::Task<BackendHttpReply> {
        // Decided as the request leaves: a request sent while holding is held.
        const bool held = *holding && request.body.contains("\"deposit_status\"");
        auto exchange = sendBackendRequest(std::move(request));
        // The server's answer is taken first and held afterwards. It therefore carries the state
        // of the first deposit, already credited, however late it is let through.
        BackendHttpReply reply = co_await exchange;
        if (held)
            co_await qCoro(gate.get(), &QTimer::timeout);
        co_return reply;
    });
    deposit("10", "binancepay");
    control("deposit", {{"how", "pay"}});  // the first one is credited meanwhile
    *holding = true;
    // Sends the check for the first deposit, whose reply then waits at the gate. Holding is
    // switched off before the second deposit, so later requests pass freely.
    timers.advance(ToolsStoreAccount::kDepositCheckMs);
    waitFor([this] { return sent("deposit_status").size() == 1; });
    *holding = false;
    deposit("20", "binancepay");
    const QString second = account().pendingDepositReferenceId();
    // Counted after the second deposit has shown its own message, so any further snack would come
    // from the late reply.
    const qsizetype before = snacks->count();
    // Lets the held reply through on the next pass of the event loop. The timer's signal is not
    // remembered, so the reply must already be waiting for it.
    gate->start(0);
    waitFor([this] { return !account().isCheckingDepositStatus(); });
    QCoreApplication::processEvents();
    // Applied to the wrong deposit, the late "credited" would clear the second reference, stop its
    // polling and announce money that had not come. The count of checks belongs to the second
    // deposit too and stays at zero.
    EXPECT_EQ(account().pendingDepositReferenceId(), second);
    EXPECT_EQ(account().depositStatusChecks(), 0);
    EXPECT_EQ(snacks->count(), before);
    EXPECT_TRUE(account().isPollingDeposits());
}

TEST_F(ToolsStoreAccountTest, ACheckoutAddressThatIsNotAWebPageOpensNothing)
{
    open("US");
    // The reply says ok and has a reference, so the address alone is wrong. The page must treat
    // that as a deposit that did not start: no reference is kept and no polling begins.
    script({{"action", "create_deposit"},
            {"body", {{"ok", true}, {"checkoutUrl", "file:///etc/passwd"}, {"referenceId", "dep1"}}}});
    const qsizetype opened = opener.opened.size();
    deposit("10", "wayl");
    EXPECT_EQ(opener.opened.size(), opened);
    EXPECT_EQ(lastSnackTitle(), "Could not start deposit");
    EXPECT_EQ(lastSnack(), "The payment gateway is unavailable right now. Try again later.");
    EXPECT_TRUE(account().pendingDepositReferenceId().isEmpty());
    EXPECT_FALSE(account().isPollingDeposits());
}

TEST_F(ToolsStoreAccountTest, TheDepositDialogShowsFeesAndOffersFinanceOnlyForDollars)
{
    open("US");
    ASSERT_TRUE(account().depositsOpen());
    account().openDeposit();
    ToolsStoreDepositDialogState* dialog = account().depositDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->amountText(), "10.00");
    // The fee has a fixed and a relative part: 0.30 + 2.90 % of 100 = 3.20, which makes a total of
    // 103.20. The same total stands on the pay button.
    dialog->setAmountText(QStringLiteral("100"));
    EXPECT_EQ(dialog->feeLabel(), "Payment fee (0.30 + 2.90%)");
    EXPECT_EQ(dialog->feeRow(), "3.20 USD");
    EXPECT_EQ(dialog->totalRow(), "103.20 USD");
    EXPECT_EQ(dialog->providers()[0].toMap().value("feePill"), "Fee 0.30 USD + 2.90%");
    EXPECT_EQ(dialog->payLabel(), "Continue to pay  103.20 USD");
    ASSERT_TRUE(dialog->showsFinance());
    dialog->contactFinance();
    const QUrl chat = opener.opened.last();
    EXPECT_EQ(chat.host(), "wa.me");
    EXPECT_EQ(chat.path(), "/9647701234567");
    dialog->setAmountText(QStringLiteral("9.99"));
    // The minimum is checked on submit, inside the dialog, and no request leaves. The message goes
    // away with the next edit, whether or not the new amount would pass.
    dialog->submit();
    EXPECT_EQ(dialog->validationMessage(), "The amount is below the allowed minimum.");
    dialog->setAmountText(QStringLiteral("9.999"));
    EXPECT_TRUE(dialog->validationMessage().isEmpty());
    account().closeDeposit();
    EXPECT_TRUE(sent("create_deposit").empty());
}

TEST_F(ToolsStoreAccountTest, DinarDepositsStartAtTheirMinimumWithoutDecimalsOrFinance)
{
    open("IQ");
    account().openDeposit();
    ToolsStoreDepositDialogState* dialog = account().depositDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog opens with the minimum as its amount. The input has no thousands separator, while
    // the lines meant for reading do.
    EXPECT_EQ(dialog->amountText(), "25000");
    EXPECT_EQ(dialog->minimumLine(), "Minimum 25,000 IQD");
    // Worked out on the minimum: 500 + 1 % of 25000 = 750, so the total is 25,750.
    EXPECT_EQ(dialog->totalRow(), "25,750 IQD");  // ZainCash: 500 + 1 %
    EXPECT_FALSE(dialog->showsFinance());
}

TEST_F(ToolsStoreAccountTest, BlockedDepositsExplainThemselvesOnTheCard)
{
    // Set before the page opens, so the block arrives with the first load. The button explains
    // itself in its tooltip, and calling openDeposit() all the same opens no dialog.
    control("deposits", {{"available", false}, {"blockedReason", "payment_not_configured"}});
    open("US");
    EXPECT_FALSE(account().depositsOpen());
    EXPECT_EQ(account().depositTooltip(), "The payment gateway is unavailable right now. Try again later.");
    account().openDeposit();
    EXPECT_EQ(account().depositDialog(), nullptr);
}

} // namespace
