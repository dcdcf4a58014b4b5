/*
 * Pins the narrowest width, 720, at which header actions still sit beside the title.
 */
#include "shell/app_ui/utility_frame_sizes.h"

#include <gtest/gtest.h>

namespace {

TEST(PaneHeader, ActionsMoveUnderTheTitleBelow720)
{
    EXPECT_FALSE(paneHeaderActionsBeside(719.9));
    EXPECT_TRUE(paneHeaderActionsBeside(720));
}

} // namespace
