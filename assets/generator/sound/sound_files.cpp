/*
 * Synthesizes the inventory's sound rows in parallel and writes each one under the output
 * directory, directly as WAV or through a temporary WAV and the encoder. A failed row is recorded
 * and the others carry on, so one run reports the whole list of problems.
 */
#include "sound/sound_files.h"

#include <mutex>

#include "core/parallel.h"
#include "sound/mp3_encoder.h"
#include "sound/sound_bank.h"
#include "sound/synth.h"
#include "sound/wav_writer.h"

namespace artgen {

namespace fs = std::filesystem;

bool writeSoundFiles(const Inventory& inventory, const fs::path& outDir, const fs::path& lame,
                     std::string& error) {
    std::vector<const InventoryRow*> sounds;
    for (const auto& row : inventory.rows)
        if (row.isSound()) sounds.push_back(&row);

    // Guards problems, which the parallel calls share.
    std::mutex lock;
    std::vector<std::string> problems;
    auto report = [&](const std::string& what) {
        std::lock_guard<std::mutex> guard(lock);
        problems.push_back(what);
    };
    parallelFor(sounds.size(), [&](std::size_t i) {
        const InventoryRow& row = *sounds[i];
        const fs::path target = outDir / row.name;
        const std::string ext = target.extension().string();
        if (ext != ".wav" && ext != ".mp3")
            return report(row.name + ": only .wav and .mp3 sounds can be made");
        auto samples = synthesizeSound(row.name);
        if (!samples) return report("line " + std::to_string(row.line) + ": no recipe makes " + row.name);
        std::error_code ec;
        // The result is ignored because a missing directory shows up as a failed write below.
        fs::create_directories(target.parent_path(), ec);
        if (ext == ".wav") {
            if (!writeWav(target, *samples, kSampleRate)) report("cannot write " + target.string());
            return;
        }
        // For power0.mp3 this is .power0.encoding.wav in the same directory.
        const fs::path wav = target.parent_path() / ("." + target.stem().string() + ".encoding.wav");
        std::string why;
        if (!writeWav(wav, *samples, kSampleRate))
            report("cannot write " + wav.string());
        else if (!encodeMp3(lame, wav, target, why))
            report(row.name + ": " + why);
        // Reached after success and failure alike, so the temporary file does not linger.
        fs::remove(wav, ec);
    });
    if (!problems.empty()) {
        error = "these sounds were not produced:";
        for (const auto& p : problems) error += "\n  " + p;
        return false;
    }
    return true;
}

}  // namespace artgen
