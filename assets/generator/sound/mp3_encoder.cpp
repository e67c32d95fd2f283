/*
 * Runs the encoder as a child process, waits for it and turns its exit status into true or an
 * error message.
 */
#include "sound/mp3_encoder.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace artgen {

bool encodeMp3(const std::filesystem::path& lame, const std::filesystem::path& wav,
               const std::filesystem::path& mp3, std::string& error) {
    std::vector<std::string> args = {lame.string(), "--quiet", "-m",         "m",
                                     "-b",          "64",      wav.string(), mp3.string()};
    std::vector<char*> argv;
    // These pointers refer into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so lame must be a real path.
    if (posix_spawn(&pid, lame.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        error = "cannot run " + lame.string();
        return false;
    }
    int status = 0;
    // A child killed by a signal also counts as failure.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = lame.string() + " failed to encode " + mp3.filename().string();
        return false;
    }
    return true;
}

}  // namespace artgen
