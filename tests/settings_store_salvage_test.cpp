// A store file SQLite can no longer open or read whole still gives back its
// values: a flipped bit in the header's magic or page count, a lost or
// overwritten first page, or a cut-off end each leave the settings table's
// pages intact, and every value on them is copied into the fresh store.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/settings_store.h"
#include "engine/core/store_page_scan.h"
#include "store_folder_fixture.h"

namespace fs = std::filesystem;

namespace {

class StoreSalvageTest : public StoreFolderTest {
  protected:
    StoreSalvageTest() : StoreFolderTest("salvage") {}
    [[nodiscard]] fs::path file() const { return dir_ / "profile.sqlite"; }

    /// A store with the profile's kinds of values, the name long enough to
    /// need overflow pages; its file's bytes.
    std::string writeStore() {
        eng::SettingsStore s;
        EXPECT_TRUE(s.open(file()));
        for (int i = 0; i < 30; ++i) {
            s.setInt("lv_open" + std::to_string(i), i < 7);
            s.setInt("p_b_n" + std::to_string(i), 1000 + 37 * i);
        }
        s.setInt("g_n", 777);
        s.setInt("j_n", -3);
        s.setInt("big", 1LL << 30);
        s.setBool("sound", false);
        s.setString("name", "小柯" + std::string(9000, 'k'));
        wanted_ = s.dump();
        s.close();
        return readBytes(file());
    }

    std::vector<std::pair<std::string, std::string>> wanted_;
};

TEST_F(StoreSalvageTest, EveryValueOnIntactPagesIsCopiedWhateverHappenedToTheHeader) {
    const std::string good = writeStore();
    ASSERT_GE(good.size(), 4u * 4096);
    struct Case {
        std::string what;
        std::function<std::string(std::string)> damage;
        const char* lost = nullptr;  ///< the key whose page went, if one did
    };
    std::vector<Case> cases;
    for (std::size_t byte : {0u, 5u, 14u, 15u, 28u, 29u, 30u, 31u})
        for (int bit : {0, 3, 7})
            cases.push_back(
                {"byte " + std::to_string(byte) + " bit " + std::to_string(bit), [byte, bit](std::string b) {
                     b[byte] = static_cast<char>(b[byte] ^ (1 << bit));
                     return b;
                 }});
    cases.push_back(
        {"first page zeroed", [](std::string b) { return std::string(4096, '\0') + b.substr(4096); }});
    cases.push_back({"first page overwritten", [](std::string b) {
                         for (std::size_t i = 0; i < 4096; ++i) b[i] = static_cast<char>(i * 131 + 7);
                         return b;
                     }});
    // The last page is the end of the long name's overflow chain: that value alone goes.
    cases.push_back(
        {"last page cut off", [](std::string b) { return b.substr(0, b.size() - 4096); }, "name"});

    int salvagedWhole = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeBytes(file(), c.damage(good));
        eng::SettingsStore s;
        ASSERT_TRUE(s.open(file()));
        EXPECT_FALSE(s.inMemory());
        if (!s.setAside()) {
            // SQLite read this one as it stands (a flip it does not check): nothing may be lost either.
            EXPECT_EQ(s.dump(), wanted_);
            continue;
        }
        auto expected = wanted_;
        std::erase_if(expected, [&](const auto& row) { return c.lost != nullptr && row.first == c.lost; });
        EXPECT_EQ(s.dump(), expected);
        EXPECT_EQ(s.salvagedValues(), static_cast<int>(expected.size()));
        salvagedWhole += s.dump() == expected;
    }
    EXPECT_GE(salvagedWhole, 20);
}

// The page reader alone: rows of a leaf page, an overflowing value, and
// nothing made up from bytes that are no rows.
TEST_F(StoreSalvageTest, ThePageReaderFindsTheRowsAndNothingElse) {
    const std::string good = writeStore();
    const auto rows = eng::scanSettingsRows(std::string(4096, '\0') + good.substr(4096));
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& row : rows) {
        std::string text;
        if (const auto* i = std::get_if<std::int64_t>(&row.value))
            text = row.type == "bool" ? (*i != 0 ? "true" : "false") : std::to_string(*i);
        else if (const auto* t = std::get_if<std::string>(&row.value))
            text = *t;
        found.emplace_back(row.key, text);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, wanted_);

    std::string noise(8 * 4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (std::size_t page = 0; page < noise.size(); page += 4096) noise[page] = 0x0A;  // claims to be leaves
    EXPECT_TRUE(eng::scanSettingsRows(noise).empty());
    EXPECT_TRUE(eng::scanSettingsRows("").empty());
}

}  // namespace
