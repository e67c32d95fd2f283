#pragma once
// Kills a real play at chosen writes and judges the profile it leaves: the
// built-in player plays a level in a child process on a save folder, the child
// is killed by SIGKILL right after its N-th write to the store (a set, or a
// commit reaching the file), and the profile is then opened as the next start
// would and checked against the states a level end may leave.

#include <filesystem>
#include <map>
#include <string>

namespace killrun {

using Keys = std::map<std::string, std::string>;

/// The saved keys of the profile in `dir`, read as the next start reads them;
/// `damaged` when the store had to set a file or a journal aside.
struct Reading {
    Keys keys;
    bool damaged = false;
};
Reading readProfile(const std::filesystem::path& dir);

struct Play {
    int level = 2;
    long seed = 1;
};

/// What a child's play came to.
struct Outcome {
    bool killed = false;    ///< it died of the SIGKILL
    bool finished = false;  ///< it played to the end and exited 0
    long writes = 0;        ///< the writes it made (when it finished)
    double seconds = 0;     ///< how long it ran
};

/// Plays `play` on the profile in `dir` in a child process, killed after its
/// `killAt`-th write (0: never), or `killAfterSeconds` after it started
/// (when above 0: anywhere, inside a write too).
Outcome playInChild(const std::filesystem::path& dir, const Play& play, long killAt,
                    double killAfterSeconds = 0);

/// Why `found` is not a profile a kill during `play` may leave, given `after`
/// (the profile the same play leaves when it is not killed); empty when it is.
std::string inconsistency(const Keys& found, const Keys& after, const Play& play);

}  // namespace killrun
