/*
 * Adds the promotion operations to the WhatsApp fixture, created after its set-up and destroyed
 * before its teardown.
 */
#pragma once

#include "promotions/promotion_operations.h"
#include "whatsapp/whatsapp_fixture.h"

#include <memory>

// The promotion operations over the WhatsApp fixture's workshop, sending through its service.
class PromotionMessagesFixture : public WhatsappFixture
{
protected:
    void SetUp() override
    {
        WhatsappFixture::SetUp();
        promotions = std::make_unique<PromotionOperations>(workshop());
        promotions->setWhatsappService(&whatsapp);
        promotions->setWhatsappLink(&ops().link());
    }
    void TearDown() override
    {
        // Goes first, because it was built on the workshop and holds what the WhatsApp fixture is
        // about to take down.
        promotions.reset();
        WhatsappFixture::TearDown();
    }

    std::unique_ptr<PromotionOperations> promotions;
};
