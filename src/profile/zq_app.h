#pragma once
// The player profile: what the player owns, as it is saved
// (profile::SavedProfile), and the level being played (profile::LevelInPlay,
// never saved), with the achievement check and the host's gold. Where a
// screen came from is no state of the profile's: screens are told by the id
// they are opened with.
//
// A plain class: the phone engine kept it on its reference-counted base, but
// here it is a process-wide singleton that is never freed, so no base is
// needed.

#include "profile/level_in_play.h"
#include "profile/saved_profile.h"

class ZQ_App : public profile::SavedProfile, public profile::LevelInPlay {
  public:
    int levelCount = 30;     ///< number of levels
    int levelPassCount = 0;  ///< levels won at least once (recounted by the hub)
    int cjCount = 24;        ///< number of achievements
    int cjOpenCount = 0;     ///< unlocked achievements (recounted by the hub and make_cj)

    /// The profile, created on first use and kept until the process ends.
    static ZQ_App* share();

    ZQ_App(const ZQ_App&) = delete;
    ZQ_App& operator=(const ZQ_App&) = delete;

    /// A play's stars on its level (level 0: none), as the achievement check counts them.
    struct ThisPlay {
        int level = 0;
        int stars = 0;
    };
    /// The achievement check for the group of index `kind` (0..23): unlocks
    /// every achievement of that group the counters allow, rewrites every set
    /// flag and recounts cjOpenCount. True when this call unlocked any. The
    /// three-star count takes `play`'s level with this play's stars, not its
    /// record: a worse replay of a three-star level counts one fewer.
    bool make_cj(int kind, ThisPlay play);
    bool make_cj(int kind) { return make_cj(kind, ThisPlay{0, 0}); }

    /// Adds the gold the host queued through its native entry and saves "g_n".
    /// Called every frame on the engine thread.
    void applyQueuedGold();

  private:
    ZQ_App() = default;
};
