// The templates panel, the template editor and the follow-up panel over the real settings
// store: what is chosen, marked, opened, saved and restored.
#include "whatsapp/whatsapp_fixture.h"

#include "whatsapp/whatsapp_template_panels.h"

#include <gtest/gtest.h>

namespace {

// The panel hands out its chips as variant maps, so these helpers look values up by key, and a
// renamed key shows up as an empty value, not as a build error.
class TemplatePanels : public WhatsappFixture
{
protected:
    QStringList chipIds(const WhatsappTemplatesPanelState& panel)
    {
        QStringList ids;
        for (const QVariant& chip : panel.chips())
            ids << chip.toMap().value(QStringLiteral("id")).toString();
        return ids;
    }
    // An id without a chip gives an empty map, whose flags all read false. An EXPECT_TRUE on a
    // flag therefore also proves that the chip is in the group shown, while an EXPECT_FALSE would
    // not.
    QVariantMap chip(const WhatsappTemplatesPanelState& panel, const QString& id)
    {
        for (const QVariant& c : panel.chips()) {
            if (c.toMap().value(QStringLiteral("id")) == id)
                return c.toMap();
        }
        return {};
    }
};

TEST_F(TemplatePanels, GroupsStartOnTheirFirstTemplate)
{
    WhatsappTemplatesPanelState panel;
    panel.setOperations(&ops());
    // The two groups share out the whole catalogue, 6 + 5 = 11 templates, while chips() lists only
    // the group shown.
    EXPECT_EQ(panel.maintenanceCount(), 6);
    EXPECT_EQ(panel.otherCount(), 5);
    EXPECT_EQ(panel.chips().size(), 6);
    EXPECT_EQ(panel.selectedTitle(), QStringLiteral("New device received"));
    EXPECT_TRUE(chip(panel, panel.selectedId()).value(QStringLiteral("selected")).toBool());

    // The choice moves off the first chip here, so that the last check can show that coming back
    // to group 0 gives device_received and not this fourth one.
    panel.selectTemplate(chipIds(panel).at(3));
    EXPECT_EQ(panel.selectedId(), chipIds(panel).at(3));
    panel.setGroup(1);
    EXPECT_EQ(panel.chips().size(), 5);
    EXPECT_EQ(panel.selectedTitle(), QStringLiteral("Post-delivery follow-up"));
    // A chip of the other group cannot stay chosen: the group's first one shows.
    panel.selectTemplate(QStringLiteral("device_received"));
    EXPECT_EQ(panel.selectedTitle(), QStringLiteral("Post-delivery follow-up"));
    panel.setGroup(0);
    EXPECT_EQ(panel.selectedId(), QStringLiteral("device_received"));
}

TEST_F(TemplatePanels, ASavedTextMarksItsChipUntilItIsRestored)
{
    WhatsappTemplatesPanelState panel;
    panel.setOperations(&ops());
    panel.setGroup(1);
    panel.selectTemplate(QStringLiteral("debt_reminder"));
    ASSERT_EQ(panel.selectedId(), QStringLiteral("debt_reminder"));
    EXPECT_FALSE(panel.selectedCustom());

    WhatsappTemplateEditorState editor;
    // Panel and editor are joined only through the same operations object. Nothing below tells the
    // panel about a save or a restore, so its custom mark has to follow the settings by itself.
    editor.setOperations(&ops());
    ASSERT_TRUE(editor.load(QStringLiteral("debt_reminder")));
    // Kept before the text is replaced, as restoreDefault() must bring back exactly this.
    const QString builtIn = editor.text();
    editor.setText(QStringLiteral("Hello {customerName}, {amountLine}"));
    EXPECT_TRUE(editor.save());
    EXPECT_TRUE(panel.selectedCustom());
    EXPECT_TRUE(chip(panel, QStringLiteral("debt_reminder")).value(QStringLiteral("custom")).toBool());
    EXPECT_EQ(whatsappMessageTemplate(workshop(), QStringLiteral("debt_reminder")),
              QStringLiteral("Hello {customerName}, {amountLine}"));

    EXPECT_TRUE(editor.restoreDefault());
    EXPECT_EQ(editor.text(), builtIn);
    EXPECT_FALSE(panel.selectedCustom());
    // A later save keeps the built-in text as the workshop's own again.
    EXPECT_TRUE(editor.save());
    EXPECT_TRUE(panel.selectedCustom());
}

TEST_F(TemplatePanels, TheEditorOpensOnTheTextInForceAndKeepsAnEmptyTextOpen)
{
    WhatsappTemplateEditorState editor;
    editor.setOperations(&ops());
    // Only the general text is saved. The id device_status_ready has none of its own, so the
    // editor must open on the general one.
    ASSERT_TRUE(ops().saveWhatsappMessageTemplate(QStringLiteral("device_status"), QStringLiteral("General {statusLabel}")));
    ASSERT_TRUE(editor.load(QStringLiteral("device_status_ready")));
    EXPECT_EQ(editor.text(), QStringLiteral("General {statusLabel}"));
    EXPECT_FALSE(editor.rightToLeft());
    EXPECT_FALSE(editor.variables().isEmpty());
    // The name comes with its braces, in the form that is typed into a text.
    const QVariantMap first = editor.variables().front().toMap();
    EXPECT_TRUE(first.value(QStringLiteral("name")).toString().startsWith(QLatin1Char('{')));
    EXPECT_FALSE(first.value(QStringLiteral("description")).toString().isEmpty());

    // Blanks alone count as empty, so save() returns false and says why.
    editor.setText(QStringLiteral("   "));
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(lastSnack(), QStringLiteral("An empty template cannot be saved."));
    EXPECT_FALSE(editor.load(QStringLiteral("not_a_template")));

    // Central Kurdish is written from right to left. The language is changed before load(), and
    // the direction is read after it.
    workshop().saveSetting(Setting::appLanguage, QStringLiteral("ckb"));
    ASSERT_TRUE(editor.load(QStringLiteral("device_received")));
    EXPECT_TRUE(editor.rightToLeft());
    EXPECT_TRUE(editor.descriptionsAlignRight());
}

TEST_F(TemplatePanels, AStoredDelayOutsideTheChoicesIsOfferedInItsPlace)
{
    WhatsappFollowUpPanelState panel;
    panel.setOperations(&ops());
    // 45 days is not one of the nine usual choices, so it is added as a tenth at the end, index 9,
    // and the current index still points at the stored value.
    ASSERT_TRUE(workshop().saveSetting(Setting::whatsappDeviceFollowUpDelayDays, 45));
    const QVariantList options = panel.delayOptions();
    ASSERT_EQ(options.size(), 10);
    EXPECT_EQ(options.back().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("After 45 day(s)"));
    EXPECT_EQ(panel.currentIndex(), 9);

    // Index 2 stands for 3 days. As that is a usual choice, the extra entry goes and the list
    // shrinks from 10 back to 9. Both the settings in memory and the stored row must change.
    panel.chooseDelay(2);
    EXPECT_EQ(workshop().settings().whatsapp().whatsappDeviceFollowUpDelayDays(), 3);
    EXPECT_EQ(store().getSettings().value(QStringLiteral("whatsappDeviceFollowUpDelayDays")), QStringLiteral("3"));
    EXPECT_EQ(panel.delayOptions().size(), 9);
    EXPECT_EQ(panel.currentIndex(), 2);

    EXPECT_FALSE(panel.enabled());
    panel.setFollowUpEnabled(true);
    EXPECT_TRUE(panel.enabled());
    // The store holds text, so the flag is kept as "1".
    EXPECT_EQ(store().getSettings().value(QStringLiteral("whatsappDeviceFollowUpEnabled")), QStringLiteral("1"));
}

} // namespace
