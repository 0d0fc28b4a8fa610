// The leaderboard stand-in: posts wait only for a sign-in under way, the latest per board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services.hpp"

namespace {

// Turns the recorded posts into "board=value@frame" strings, so one comparison checks the boards,
// values, frames and order together. The cast cuts off the fraction, and records of other calls
// are skipped.
std::vector<std::string> posts(const platform::services& s) {
    std::vector<std::string> out;
    for (const auto& r : s.leaderboard)
        if (r.call == "post") out.push_back(r.a + "=" + std::to_string(static_cast<long>(r.value)) + "@" + std::to_string(r.frame));
    return out;
}

TEST(LeaderboardStandIn, PostsWaitOnlyForASignInUnderWayTheLatestPerBoard) {
    // The network is up when the sign-in begins; network_at_completion is what it is switched to
    // before frame 2 settles the outcome.
    struct step_case {
        const char* what;
        bool network_at_completion;
        bool sign_in_first;
        std::vector<std::string> want;
        bool signed_in;
    } cases[] = {
        {"held while the sign-in runs, then sent, one per board", true, true,
         {"domination=40@2", "exp=12@2"}, true},
        {"dropped when the sign-in fails", false, true, {}, false},
        {"signed out with no sign-in under way, a post goes nowhere", true, false, {}, false},
    };
    for (const step_case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::services s;
        s.network = true;
        s.begin_frame(1);
        if (c.sign_in_first) s.leaderboard_sign_in();
        EXPECT_EQ(s.leaderboard_sign_in_pending(), c.sign_in_first);
        s.leaderboard_post("domination", 16.7);
        s.leaderboard_post("exp", 12);
        // This replaces the 16.7 waiting for the same board. In the first case the result is
        // "domination=40@2": the later value, cut from 40.2, with the frame it was sent in and
        // still ahead of exp.
        s.leaderboard_post("domination", 40.2);
        EXPECT_TRUE(posts(s).empty()) << "nothing is sent before the sign-in completes";
        s.network = c.network_at_completion;
        // Starting the next frame is what completes the sign-in, so the network must be set before
        // this call.
        s.begin_frame(2);
        EXPECT_FALSE(s.leaderboard_sign_in_pending());
        EXPECT_EQ(s.leaderboard_signed_in, c.signed_in);
        EXPECT_EQ(posts(s), c.want);
        // A later sign-in sends nothing that was made before it.
        s.network = true;
        // In the two cases that ended signed out, this sign-in succeeds, and a post that had been
        // kept instead of dropped would show up in frame 3.
        s.leaderboard_sign_in();
        s.begin_frame(3);
        EXPECT_TRUE(s.leaderboard_signed_in);
        EXPECT_EQ(posts(s), c.want);
        s.leaderboard_post("exp", 99.9);
        EXPECT_EQ(posts(s).back(), "exp=99@3") << "signed in, a post goes at once, as a whole number";
    }
}

}  // namespace
